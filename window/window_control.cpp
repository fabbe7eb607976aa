#include "window/window_control.h"

#include "shell/host_services.h"
#include "shell/plugin_records.h"
#include "window/display_geometry.h"

namespace {

constexpr std::uint32_t OpenWindowFlags = 0x30;

void OpenDisplay() {
    StartHook();
    windowHandle =
        OpenWindow(DisplayTypeTag, windowX, windowY, DisplayWidth, DisplayHeight, OpenWindowFlags);
    windowState = WindowGreen;
    // Only now: a frame the host draws while OpenWindow runs keeps the colour of before.
    currentColour = ColourGreen;
}

} // namespace

void ORB_CALL StartHook() {
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetScreenSize(&width, &height);
    // Centred on an 800 x 600 screen; the default placement centres it on 1024 x 768. Once
    // chosen, the 800 x 600 placement stays.
    if (width == 800 && height == 600) {
        windowX = 200;
        windowY = 200;
    }
    centreY = CentreRow;
}

void ORB_CALL KeyHook(std::int32_t key) {
    if (HostReady() == 0)
        return;
    if (key != KeyW)
        return;
    switch (windowState) {
    case WindowClosed:
        OpenDisplay();
        break;
    case WindowGreen:
        windowState = WindowRed;
        currentColour = ColourRed;
        break;
    case WindowRed:
        CloseWindow(windowHandle);
        windowState = WindowClosed;
        break;
    }
}

std::int32_t ORB_CALL MouseHook(WindowHandle window, std::uint32_t, std::uint32_t x,
                                std::uint32_t y) {
    // Unsigned, so a negative y never closes.
    if (x > std::uint32_t{CloseBoxLeft} && y < std::uint32_t{CloseBoxBottom}) {
        CloseWindow(window);
        windowState = WindowClosed;
    }
    return 0;
}

std::int32_t ORB_CALL SpareWindowHook(WindowHandle) {
    return 0;
}
