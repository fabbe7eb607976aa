// The display window: opened, recoloured and closed with the W key, closed from its close
// box, and placed by the screen size. Also the display colour and centre row, which the
// draw hook reads once a frame and hands to the layers.
#pragma once

#include "raster/colour.h"
#include "shell/platform.h"
#include "shell/plugin_records.h"

#include <cstdint>

enum WindowState : std::int32_t {
    WindowClosed = 0,
    WindowGreen = 1,
    WindowRed = 2,
};

constexpr std::int32_t KeyW = 87;

extern WindowState windowState;
extern WindowHandle windowHandle;
extern Colour currentColour;
extern std::int32_t windowX;
extern std::int32_t windowY;
extern std::int32_t centreY;

void ORB_CALL StartHook();
void ORB_CALL KeyHook(std::int32_t key);
std::int32_t ORB_CALL MouseHook(WindowHandle window, std::uint32_t detail, std::uint32_t x,
                                std::uint32_t y);
std::int32_t ORB_CALL SpareWindowHook(WindowHandle window);
