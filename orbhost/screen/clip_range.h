// Which part of a run of pixels lands on a surface: the one clipping rule of text drawing
// and compositing. 64-bit, so that a place far off the surface plus a length cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>

namespace orbhost {

// Indices [first, last) into a run of length pixels that starts at origin on an axis of
// size pixels; empty (last <= first) when none of it lands there.
struct ClipRange {
    std::int64_t first;
    std::int64_t last;
};

inline ClipRange ClipToAxis(std::int64_t origin, std::int64_t length, std::int64_t size) {
    return ClipRange{std::max<std::int64_t>(0, -origin), std::min(length, size - origin)};
}

} // namespace orbhost
