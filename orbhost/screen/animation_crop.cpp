/*
 * Cuts a fixed-size region out of the screen around a point. CropRegion places each side on its
 * own through RegionStart, and CropAround copies that place row by row, painting black where it
 * lies beyond the screen. The size comes from the region image itself, which must be allocated
 * beforehand.
 */
#include "orbhost/screen/animation_crop.h"

#include <algorithm>

namespace orbhost {

namespace {

// Where the region begins along one side of the screen.
std::int64_t RegionStart(std::int64_t centre, std::int64_t region, std::int64_t screen) {
    // A screen 100 long under a region of 160 starts at -30, which leaves 30 black pixels at each
    // end. Taking this case first also keeps the clamp's upper bound below from being negative.
    if (screen < region)
        return (screen - region) / 2;
    return std::clamp(centre - region / 2, std::int64_t{0}, screen - region);
}

} // namespace

ScreenRegion CropRegion(const Image& screen, std::int64_t centreX, std::int64_t centreY,
                        std::int32_t width, std::int32_t height) {
    // Each start lies between a side's length beyond the screen and the screen's far end.
    return ScreenRegion{static_cast<std::int32_t>(RegionStart(centreX, width, screen.width)),
                        static_cast<std::int32_t>(RegionStart(centreY, height, screen.height)),
                        width, height};
}

void CropAround(const Image& screen, std::int64_t centreX, std::int64_t centreY, Image& region) {
    const std::int32_t width = region.width;
    const ScreenRegion place = CropRegion(screen, centreX, centreY, width, region.height);
    const std::int64_t left = place.x, top = place.y;
    // Columns [first, last) of the row come from the screen: with left -30, a screen 100 wide and
    // a region 160 wide, they are 30 to 129.
    const std::int64_t first = std::clamp<std::int64_t>(-left, 0, width);
    const std::int64_t last = std::clamp<std::int64_t>(screen.width - left, first, width);
    for (std::int32_t y = 0; y < region.height; ++y) {
        host::Pixel* row = &region.At(0, y);
        const std::int64_t screenY = top + y;
        if (screenY < 0 || screenY >= screen.height) {
            std::fill(row, row + width, host::Pixel{0});
            continue;
        }
        std::fill(row, row + first, host::Pixel{0});
        if (first < last) {
            const host::Pixel* from =
                screen.pixels.data() + screenY * std::int64_t{screen.width} + left + first;
            std::copy(from, from + (last - first), row + first);
        }
        std::fill(row + last, row + width, host::Pixel{0});
    }
}

} // namespace orbhost
