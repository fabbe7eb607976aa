#include "instruments/clipper.h"

#include "instruments/diagnostic_line.h"

#include <utility>

std::uint8_t ComputeOutcode(PointD point, ClipRect clip) {
    std::uint8_t code = 0;
    if (!(point.x >= clip.xMin))
        code |= OutsideXMin;
    if (!(point.x <= clip.xMax))
        code |= OutsideXMax;
    if (!(point.y >= clip.yMin))
        code |= OutsideYMin;
    if (!(point.y <= clip.yMax))
        code |= OutsideYMax;
    return code;
}

namespace {

// Moves the outside point onto the first boundary its outcode names. The new coordinate
// is computed from the point as it was; the boundary coordinate is then set exactly.
void MoveOntoBoundary(PointD& start, const PointD& end, std::uint8_t code, double m,
                      ClipRect clip) {
    if (code & OutsideXMin) {
        start.y = (clip.xMin - start.x) * m + start.y;
        start.x = clip.xMin;
    } else if (code & OutsideXMax) {
        start.y = (clip.xMax - start.x) * m + start.y;
        start.x = clip.xMax;
    } else {
        const double boundary = (code & OutsideYMin) ? clip.yMin : clip.yMax;
        // A segment whose ends share x keeps its x.
        if (start.x != end.x)
            start.x = (boundary - start.y) / m + start.x;
        start.y = boundary;
    }
}

} // namespace

bool ClipSegment(PointD& start, PointD& end, ClipRect clip) {
    // Before any slope is known the line shows 0.00; only a segment whose ends share x
    // from the first pass prints that.
    double m = 0.0;
    for (int pass = 0; pass < ClipPassLimit; ++pass) {
        std::uint8_t c1 = ComputeOutcode(start, clip);
        std::uint8_t c2 = ComputeOutcode(end, clip);
        bool accepted = false;
        bool done = false;
        if ((c1 | c2) == 0) {
            accepted = true;
            done = true;
        } else if ((c1 & c2) != 0) {
            done = true;
        } else if (c1 == 0) {
            std::swap(start, end);
            std::swap(c1, c2);
        }
        if (start.x != end.x)
            m = (end.y - start.y) / (end.x - start.x);
        WriteDiagnosticLine(start.x, end.x, start.y, end.y, m);
        if (done)
            return accepted;
        MoveOntoBoundary(start, end, c1, m, clip);
    }
    return false;
}
