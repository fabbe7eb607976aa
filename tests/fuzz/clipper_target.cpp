// Clips arbitrary segments to arbitrary clip windows, with any coordinates: non-numbers,
// infinities, huge and subnormal values, windows of no area or turned inside out. Every
// call must end, an accepted segment must lie inside the window, boundaries included, and
// a segment already inside must come back as it was.
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "quiet_stdout.h"
#include "require.h"

#include "instruments/clipper.h"

namespace {

using orbfuzz::FuzzInput;
using orbfuzz::Require;

bool IsInside(PointD point, ClipRect clip) {
    return point.x >= clip.xMin && point.x <= clip.xMax && point.y >= clip.yMin &&
           point.y <= clip.yMax;
}

bool IsSame(PointD a, PointD b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbfuzz::DiscardStdout();
    FuzzInput in(data, size);
    PointD start{in.Double(), in.Double()};
    PointD end{in.Double(), in.Double()};
    ClipRect clip;
    clip.xMin = in.Double();
    clip.yMin = in.Double();
    clip.xMax = in.Double();
    clip.yMax = in.Double();
    const PointD givenStart = start;
    const PointD givenEnd = end;
    if (!ClipSegment(start, end, clip)) {
        Require(!(IsInside(givenStart, clip) && IsInside(givenEnd, clip)),
                "a segment inside the window is accepted");
        return 0;
    }
    Require(IsInside(start, clip) && IsInside(end, clip),
            "an accepted segment lies inside the window");
    if (IsInside(givenStart, clip) && IsInside(givenEnd, clip))
        Require(IsSame(start, givenStart) && IsSame(end, givenEnd),
                "a segment inside the window is left as it is");
    return 0;
}
