// The plug-in's state: every global that it writes is defined in plugin_state.cpp, beside
// the record of all of them here. Whoever keeps the plug-in loaded across runs (the
// fuzzer does) captures the state once and restores it before each run, so that no run
// depends on an earlier one. A new global goes into both files; the layers tests fail on a
// global of plugin_state.cpp that the capture or the restore does not name.
#pragma once

#include "instruments/instrument_model.h"
#include "raster/colour.h"
#include "raster/fonts.h"
#include "raster/text.h"
#include "shell/host_services.h"
#include "window/window_control.h"

#include <cstdint>

struct PluginState {
    HostServices hostServices;
    std::int32_t referenceNumber;
    FontRecord largeFont;
    FontRecord smallFont;
    char textBuffer[sizeof ::textBuffer];
    WindowState windowState;
    WindowHandle windowHandle;
    Colour currentColour;
    std::int32_t windowX;
    std::int32_t windowY;
    std::int32_t centreY;
    InstrumentModel instrumentModel;
};

PluginState CapturePluginState();
void RestorePluginState(const PluginState& state);
