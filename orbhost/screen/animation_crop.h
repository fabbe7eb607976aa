// The part of the screen that an animation shows: a fixed-size region around a point.
#pragma once

#include "orbhost/screen/image.h"
#include "orbhost/screen/screen_region.h"

#include <cstdint>

namespace orbhost {

// Fills region with the part of the screen of its size centred on (centreX, centreY) as far
// as the screen allows: it is moved inside the screen along each side that is at least as
// long as the region, and centred on the screen along a shorter one, where it shows black
// beyond the screen. Every pixel of region is written, so that one region serves a run.
void CropAround(const Image& screen, std::int64_t centreX, std::int64_t centreY, Image& region);

// Where on the screen that region lies, parts beyond the screen included.
ScreenRegion CropRegion(const Image& screen, std::int64_t centreX, std::int64_t centreY,
                        std::int32_t width, std::int32_t height);

} // namespace orbhost
