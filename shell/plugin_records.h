// The host-owned records that DLLInit fills: the identification block and the hook table.
#pragma once

#include "shell/platform.h"

#include <cstddef>
#include <cstdint>

struct FrameBuffer;

// An opaque value of the host's: what OpenWindow returns and the hooks receive.
using WindowHandle = std::uint32_t;

// A window's data cell, owned by the host: its first word holds the plug-in's WindowData.
struct WindowData {
    std::uint32_t word;
};
using DataCell = WindowData*;

using StartHookFn = void(ORB_CALL*)();
using DestroyDataHookFn = void(ORB_CALL*)(DataCell* cell);
using CreateDataHookFn = void(ORB_CALL*)(std::uint32_t kindTag, std::uint32_t typeTag,
                                         DataCell** cellSlot);
using DrawHookFn = void(ORB_CALL*)(WindowHandle window, FrameBuffer* frame);
using MouseHookFn = std::int32_t(ORB_CALL*)(WindowHandle window, std::uint32_t detail,
                                            std::uint32_t x, std::uint32_t y);
using SpareWindowHookFn = std::int32_t(ORB_CALL*)(WindowHandle window);
using KeyHookFn = void(ORB_CALL*)(std::int32_t key);

// An entry the plug-in leaves as the host gave it.
using HostHookEntry = void (*)();

struct PluginHooks {
    StartHookFn startHook;
    HostHookEntry hostEntry1;
    DestroyDataHookFn destroyDataHook;
    HostHookEntry hostEntry3;
    CreateDataHookFn createDataHook;
    HostHookEntry hostEntry5;
    HostHookEntry hostEntry6;
    DrawHookFn drawHook;
    HostHookEntry hostEntry8;
    HostHookEntry hostEntry9;
    HostHookEntry hostEntry10;
    MouseHookFn mouseHook;
    HostHookEntry hostEntry12;
    HostHookEntry hostEntry13;
    SpareWindowHookFn spareWindowHook;
    HostHookEntry hostEntry15;
    HostHookEntry hostEntry16;
    KeyHookFn keyHook;
};

struct PluginInfo {
    char displayName[128];
    char companyName[128];
    char authorName[128];
    char versionText[128];
    char contactEmail[128];
    std::int32_t infoNumber;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(PluginHooks, destroyDataHook) == 8);
static_assert(offsetof(PluginHooks, createDataHook) == 16);
static_assert(offsetof(PluginHooks, drawHook) == 28);
static_assert(offsetof(PluginHooks, mouseHook) == 44);
static_assert(offsetof(PluginHooks, spareWindowHook) == 56);
static_assert(offsetof(PluginHooks, keyHook) == 68);
static_assert(sizeof(PluginHooks) == 72);
#endif
static_assert(offsetof(PluginInfo, infoNumber) == 640);

// The four-character tags of the plug-in's window type, first character in the top byte.
constexpr std::uint32_t WindowKindTag = 0x77696E64;  // "wind"
constexpr std::uint32_t DisplayTypeTag = 0x3277645F; // "2wd_"
