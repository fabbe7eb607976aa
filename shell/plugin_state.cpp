#include "shell/plugin_state.h"

#include "window/display_geometry.h"

#include <cstring>

// Set by DLLInitPrivate.
HostServices hostServices;
std::int32_t referenceNumber;

// Zero when the library loads; the plug-in writes only the file names into them.
FontRecord LargeFont;
FontRecord SmallFont;
char textBuffer[256];

// Closed, in no colour and without a centre row until StartHook and the first W; placed
// at the centre of a 1024 x 768 screen.
WindowState windowState = WindowClosed;
WindowHandle windowHandle = 0;
Colour currentColour = 0;
std::int32_t windowX = 312;
std::int32_t windowY = 284;
std::int32_t centreY = 0;

// Built while the library loads; the run-time destroys it when the library is unloaded.
InstrumentModel instrumentModel(DisplayWidth, DisplayHeight, ClipWidth, ClipHeight);

PluginState CapturePluginState() {
    PluginState state{.hostServices = hostServices,
                      .referenceNumber = referenceNumber,
                      .largeFont = LargeFont,
                      .smallFont = SmallFont,
                      .textBuffer = {},
                      .windowState = windowState,
                      .windowHandle = windowHandle,
                      .currentColour = currentColour,
                      .windowX = windowX,
                      .windowY = windowY,
                      .centreY = centreY,
                      .instrumentModel = instrumentModel};
    std::memcpy(state.textBuffer, textBuffer, sizeof textBuffer);
    return state;
}

void RestorePluginState(const PluginState& state) {
    hostServices = state.hostServices;
    referenceNumber = state.referenceNumber;
    LargeFont = state.largeFont;
    SmallFont = state.smallFont;
    std::memcpy(textBuffer, state.textBuffer, sizeof textBuffer);
    windowState = state.windowState;
    windowHandle = state.windowHandle;
    currentColour = state.currentColour;
    windowX = state.windowX;
    windowY = state.windowY;
    centreY = state.centreY;
    instrumentModel = state.instrumentModel;
}
