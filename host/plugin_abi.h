// The host's side of the plug-in interface: the five exports, the hook table, the
// identification block, the service slots, frames and window tags, as this host lays
// them out. Written from the host's point of view; the plug-in's headers are not used.
#pragma once

#include <cstddef>
#include <cstdint>

// HOST_CALL, the calling convention of the plug-in's functions, comes from the build.

namespace host {

constexpr int ServiceCount = 547;
using Service = void (*)();

enum ServiceSlot : int {
    SlotAcquireDataCell = 0,
    SlotRegisterWindowType = 5,
    SlotPresentFrame = 11,
    SlotLoadFont = 13,
    SlotDrawText = 14,
    SlotGetUserAircraft = 115,
    SlotGetAttitude = 120,
    SlotGetAirspeed = 128,
    SlotGetVerticalSpeed = 130,
    SlotGetHeightAboveGround = 148,
    SlotGetOrientation = 150,
    SlotHostReady = 189,
    SlotGetScreenSize = 192,
    SlotOpenWindow = 194,
    SlotCloseWindow = 206,
    SlotGetHeading = 281,
    SlotUnloadFont = 527,
};

template <typename Key> struct Named {
    Key key;
    const char* name;
};

// The services this host offers by name, in the order of their slots.
inline constexpr Named<ServiceSlot> ServiceNames[] = {
    {SlotAcquireDataCell, "AcquireDataCell"},
    {SlotRegisterWindowType, "RegisterWindowType"},
    {SlotPresentFrame, "PresentFrame"},
    {SlotLoadFont, "LoadFont"},
    {SlotDrawText, "DrawText"},
    {SlotGetUserAircraft, "GetUserAircraft"},
    {SlotGetAttitude, "GetAttitude"},
    {SlotGetAirspeed, "GetAirspeed"},
    {SlotGetVerticalSpeed, "GetVerticalSpeed"},
    {SlotGetHeightAboveGround, "GetHeightAboveGround"},
    {SlotGetOrientation, "GetOrientation"},
    {SlotHostReady, "HostReady"},
    {SlotGetScreenSize, "GetScreenSize"},
    {SlotOpenWindow, "OpenWindow"},
    {SlotCloseWindow, "CloseWindow"},
    {SlotGetHeading, "GetHeading"},
    {SlotUnloadFont, "UnloadFont"},
};

using WindowHandle = std::uint32_t;
using Pixel = std::uint32_t;

// The surface handed to a draw hook; width is also the row stride.
struct Frame {
    Pixel* pixels;
    std::uint32_t hostWord;
    std::int32_t height;
    std::int32_t width;
};

// A window's data cell: pointer-sized words owned by the host, the first one the plug-in's.
using CellWord = void*;
constexpr int CellWords = 4;

// Word indices of the hook table, one pointer-sized entry each.
enum HookEntry : int {
    EntryStartHook = 0,
    EntryDestroyDataHook = 2,
    EntryCreateDataHook = 4,
    EntryDrawHook = 7,
    EntryMouseHook = 11,
    EntrySpareWindowHook = 14,
    EntryKeyHook = 17,
};

// The hooks by the names of their entries, in the order of the table.
inline constexpr Named<HookEntry> HookNames[] = {
    {EntryStartHook, "startHook"},
    {EntryDestroyDataHook, "destroyDataHook"},
    {EntryCreateDataHook, "createDataHook"},
    {EntryDrawHook, "drawHook"},
    {EntryMouseHook, "mouseHook"},
    {EntrySpareWindowHook, "spareWindowHook"},
    {EntryKeyHook, "keyHook"},
};

// The name a table gives key, or null.
template <typename Key, std::size_t N>
constexpr const char* NameOf(const Named<Key> (&table)[N], int key) {
    for (const Named<Key>& entry : table)
        if (entry.key == key)
            return entry.name;
    return nullptr;
}
constexpr int HookTableEntries = 32; // more than the 18 the plug-in may write
using HookSlot = void (*)();

constexpr std::size_t InfoBlockSize = 1024;
constexpr std::size_t InfoTextSize = 128;
constexpr std::size_t InfoNumberOffset = 640;

// The plug-in fills at most this much of a font record; the host keeps its own data behind
// the file name.
constexpr std::size_t FontRecordSize = 68;

using StartHookFn = void(HOST_CALL*)();
using DestroyDataHookFn = void(HOST_CALL*)(CellWord* cell);
using CreateDataHookFn = void(HOST_CALL*)(std::uint32_t kindTag, std::uint32_t typeTag,
                                          CellWord** cellSlot);
using DrawHookFn = void(HOST_CALL*)(WindowHandle window, Frame* frame);
using MouseHookFn = std::int32_t(HOST_CALL*)(WindowHandle window, std::uint32_t detail,
                                             std::uint32_t x, std::uint32_t y);
using SpareWindowHookFn = std::int32_t(HOST_CALL*)(WindowHandle window);
using KeyHookFn = void(HOST_CALL*)(std::int32_t key);

using GetSDKVersionFn = std::int32_t(HOST_CALL*)();
using InitPrivateFn = std::int32_t(HOST_CALL*)(const Service* services, std::int32_t number);
using GetReferenceNumberFn = std::int32_t(HOST_CALL*)();
using InitFn = std::int32_t(HOST_CALL*)(HookSlot* hooks, unsigned char* info,
                                        std::uint32_t pluginHandle);
using KillFn = void(HOST_CALL*)();

} // namespace host
