#include "orbhost/screen/animation_crop.h"

#include <algorithm>

namespace orbhost {

namespace {

// Where the region begins along one side of the screen.
std::int64_t RegionStart(std::int64_t centre, std::int64_t region, std::int64_t screen) {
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

Image CropAround(const Image& screen, std::int64_t centreX, std::int64_t centreY,
                 std::int32_t width, std::int32_t height) {
    Image region(width, height);
    const ScreenRegion place = CropRegion(screen, centreX, centreY, width, height);
    const std::int64_t left = place.x, top = place.y;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int64_t screenY = top + y;
        if (screenY < 0 || screenY >= screen.height)
            continue;
        const std::int64_t first = std::max<std::int64_t>(0, -left);
        const std::int64_t last = std::min<std::int64_t>(width, screen.width - left);
        if (first >= last)
            continue;
        const host::Pixel* from =
            screen.pixels.data() + screenY * std::int64_t{screen.width} + left + first;
        std::copy(from, from + (last - first), &region.At(static_cast<std::int32_t>(first), y));
    }
    return region;
}

} // namespace orbhost
