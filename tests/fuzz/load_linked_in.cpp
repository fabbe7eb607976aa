// The plug-in linked into the fuzzer, whose executable exports the plug-in's entry points:
// the host "loads" it by opening the running program. The program is never unloaded, so
// the plug-in's globals are put back before each input as they were when it started.
#include "loaded_plugin.h"

#include "instruments/instrument_model.h"
#include "raster/fonts.h"
#include "raster/text.h"
#include "shell/host_services.h"
#include "window/window_control.h"

#include <cstdio>
#include <cstring>

namespace orbfuzz {

namespace {

// Every global of the plug-in that it ever writes.
struct PluginGlobals {
    HostServices services = hostServices;
    std::int32_t reference = referenceNumber;
    FontRecord largeFont = LargeFont;
    FontRecord smallFont = SmallFont;
    char text[sizeof textBuffer] = {};
    WindowState state = windowState;
    WindowHandle handle = windowHandle;
    Colour colour = currentColour;
    std::int32_t x = windowX;
    std::int32_t y = windowY;
    std::int32_t centre = centreY;
    InstrumentModel model = instrumentModel;

    PluginGlobals() { std::memcpy(text, textBuffer, sizeof text); }

    void Restore() const {
        hostServices = services;
        referenceNumber = reference;
        LargeFont = largeFont;
        SmallFont = smallFont;
        std::memcpy(textBuffer, text, sizeof text);
        windowState = state;
        windowHandle = handle;
        currentColour = colour;
        windowX = x;
        windowY = y;
        centreY = centre;
        instrumentModel = model;
    }
};

} // namespace

bool LoadPlugin(host::Host& host) {
    // Taken on the first call, before any input has run.
    static const PluginGlobals initial;
    initial.Restore();
    if (host.Load(""))
        return true;
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return false;
}

} // namespace orbfuzz
