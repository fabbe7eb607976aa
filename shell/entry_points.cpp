// The five exports through which the host finds, initialises and shuts down the plug-in.
#include "display/draw_hook.h"
#include "raster/fonts.h"
#include "shell/host_services.h"
#include "shell/platform.h"
#include "shell/plugin_records.h"
#include "shell/window_data.h"
#include "window/window_control.h"

#include <cstring>

namespace {

// Copies the text with its terminating zero and leaves the rest of the field as it was.
template <std::size_t FieldSize, std::size_t TextSize>
void CopyField(char (&field)[FieldSize], const char (&text)[TextSize]) {
    // Both sizes are deduced from the arrays, and a literal's size counts its zero: "ORB-1.0 DLL"
    // copies 12 bytes into a field of 128. A text too long for its field stops the build.
    static_assert(TextSize <= FieldSize);
    std::memcpy(field, text, TextSize);
}

void FillInfo(PluginInfo* info) {
    CopyField(info->displayName, "ORB-1.0 DLL");
    CopyField(info->companyName, "DUVO Inc.");
    CopyField(info->authorName, "Velnorak");
    CopyField(info->versionText, "1.00, 19/11/00 DUVO");
    CopyField(info->contactEmail, "velnorak@example.com");
    info->infoNumber = 100;
}

void FillHooks(PluginHooks* hooks) {
    hooks->startHook = StartHook;
    hooks->destroyDataHook = DestroyDataHook;
    hooks->createDataHook = CreateDataHook;
    hooks->drawHook = DrawHook;
    hooks->mouseHook = MouseHook;
    hooks->spareWindowHook = SpareWindowHook;
    hooks->keyHook = KeyHook;
}

} // namespace

ORB_EXPORT std::int32_t ORB_CALL DLLGetSDKVersion() {
    return 200;
}

// Copies the whole table, so services must point to all 547 entries. This has to run before
// DLLInit, whose RegisterWindowType calls through the copy, which holds only null pointers until
// then.
ORB_EXPORT std::int32_t ORB_CALL DLLInitPrivate(const HostServices* services, std::int32_t number) {
    std::memcpy(&hostServices, services, sizeof hostServices);
    referenceNumber = number;
    return number;
}

// Gives 0 until DLLInitPrivate has stored the host's number.
ORB_EXPORT std::int32_t ORB_CALL DLLGetReferenceNumber() {
    return referenceNumber;
}

ORB_EXPORT std::int32_t ORB_CALL DLLInit(PluginHooks* hooks, PluginInfo* info,
                                         std::uint32_t pluginHandle) {
    FillInfo(info);
    FillHooks(hooks);
    LoadFonts();
    // CreateDataHook compares a window's tags with these same two constants and acquires a data
    // cell only when both match.
    RegisterWindowType(pluginHandle, WindowKindTag, DisplayTypeTag);
    return 1;
}

// The instrument model outlives this call: the run-time destroys it when the library is unloaded.
ORB_EXPORT void ORB_CALL DLLKill() {
    UnloadFonts();
}
