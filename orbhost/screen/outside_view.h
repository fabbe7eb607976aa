// The host's own picture of the world behind the display: sky above and ground below a
// horizon that moves with the aircraft's pitch and turns with its roll.
#pragma once

#include "orbhost/screen/image.h"

namespace orbhost {

// Fills the whole screen; angles in degrees, a positive pitch lowering the horizon and a
// positive roll turning it anticlockwise.
void DrawOutsideView(Image& screen, double pitchDegrees, double rollDegrees);

// The one pixel at (x, y) that DrawOutsideView gives screen, worked out on its own.
host::Pixel OutsideViewPixel(const Image& screen, double pitchDegrees, double rollDegrees,
                             std::int32_t x, std::int32_t y);

} // namespace orbhost
