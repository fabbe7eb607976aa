// The pixels of a drawn frame that are not black.
#pragma once

#include "tests/support/guarded_frame.h"
#include "tests/support/pixel_set.h"

namespace orbtest {

inline PixelSet LitPixels(const host::GuardedFrame& frame, int width, int height) {
    PixelSet lit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (frame.At(x, y) != 0)
                lit.insert({x, y});
    return lit;
}

} // namespace orbtest
