// The lines every frame draws whatever the attitude: the reticle's four arms about the
// centre (200, 100) and the two tapes' ticks, cut at the frame's last row.
#pragma once

#include "tests/support/pixel_set.h"

namespace orbtest {

inline PixelSet ReticleAndTicks(int frameHeight) {
    PixelSet pixels;
    AddRow(pixels, 100, 100, 150);
    AddRow(pixels, 100, 250, 300);
    for (int y = 0; y <= 50; ++y)
        pixels.insert({200, y});
    for (int y = 150; y <= 200 && y < frameHeight; ++y)
        pixels.insert({200, y});
    AddRow(pixels, 100, 70, 80);
    AddRow(pixels, 100, 330, 340);
    return pixels;
}

} // namespace orbtest
