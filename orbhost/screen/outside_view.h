// The host's own picture of the world behind the display: sky above and ground below a
// horizon that moves with the aircraft's pitch and turns with its roll.
#pragma once

#include "orbhost/screen/image.h"
#include "orbhost/screen/screen_region.h"

#include <vector>

namespace orbhost {

// A pixel's colour depends only on its distance below the horizon, and only through a few
// hundred steps: the view keeps where each step begins, for screens of one height, so
// that a row costs a store of its pixels and a crossing for each step it passes.
class OutsideView {
  public:
    explicit OutsideView(std::int32_t screenHeight);
    std::int32_t screenHeight() const { return screenHeight_; }

    // Fills the part of region on the screen, whose height must be screenHeight(); angles
    // in degrees, a positive pitch lowering the horizon and a positive roll turning it
    // anticlockwise.
    void Draw(Image& screen, double pitchDegrees, double rollDegrees,
              const ScreenRegion& region) const;

  private:
    std::int32_t screenHeight_;
    std::vector<double> starts_;       // the smallest distance of each step, rising
    std::vector<host::Pixel> colours_; // each step's colour
};

// Fills the whole screen.
void DrawOutsideView(Image& screen, double pitchDegrees, double rollDegrees);

// The one pixel at (x, y) that DrawOutsideView gives screen, worked out on its own.
host::Pixel OutsideViewPixel(const Image& screen, double pitchDegrees, double rollDegrees,
                             std::int32_t x, std::int32_t y);

} // namespace orbhost
