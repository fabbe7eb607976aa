// A rectangle of the screen's pixels: the part of a picture that a step of drawing covers.
#pragma once

#include "orbhost/screen/image.h"

#include <algorithm>
#include <cstdint>

namespace orbhost {

struct ScreenRegion {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRegion&) const = default;
};

inline ScreenRegion WholeScreen(const Image& screen) {
    return ScreenRegion{0, 0, screen.width, screen.height};
}

// The part of region that lies within area; empty when none of it does.
inline ScreenRegion Within(const ScreenRegion& region, const ScreenRegion& area) {
    const std::int64_t left = std::max<std::int64_t>(region.x, area.x);
    const std::int64_t top = std::max<std::int64_t>(region.y, area.y);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{region.x} + region.width,
                                                      std::int64_t{area.x} + area.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{region.y} + region.height,
                                                       std::int64_t{area.y} + area.height);
    if (right <= left || bottom <= top)
        return ScreenRegion{};
    return ScreenRegion{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                        static_cast<std::int32_t>(right - left),
                        static_cast<std::int32_t>(bottom - top)};
}

// The part of region that lies on the screen; empty when none of it does.
inline ScreenRegion OnScreen(const ScreenRegion& region, const Image& screen) {
    return Within(region, WholeScreen(screen));
}

} // namespace orbhost
