// Cohen-Sutherland clipping of one segment to a clip window, in place.
#pragma once

#include "instruments/geometry.h"

#include <cstdint>

enum Outcode : std::uint8_t {
    OutsideXMin = 1,
    OutsideXMax = 2,
    OutsideYMin = 4, // above the window: y grows downwards
    OutsideYMax = 8, // below the window
};

// A point on a boundary is inside. A coordinate or bound that is not a number fails its
// comparisons and so counts as outside.
std::uint8_t ComputeOutcode(PointD point, ClipRect clip);

// Leaves the visible part in start and end (possibly exchanged) and returns true, or
// returns false when no part of the segment lies in the window. Prints one diagnostic line
// per pass on standard output.
bool ClipSegment(PointD& start, PointD& end, ClipRect clip);

// A segment still unresolved after this many passes is rejected. Finite segments need at
// most five; only non-numbers and infinities can cycle.
constexpr int ClipPassLimit = 16;
