/*
 * Checks the clipper against one fixed window, from the outside code of a single point up to whole
 * segments. ClipSegment moves the ends it is given and prints a line for each pass, so Clip
 * gathers the verdict, the moved ends and the printed lines for the tests to compare. A table pins
 * exact results, random segments check the geometry, and extreme values check that the loop stops.
 */
#include "instruments/clipper.h"
#include "tests/support/stdout_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using orbtest::StdoutLines;
using Lines = std::vector<std::string>;

namespace {

// Centred on (200, 0), the point that the random segments are built to pass through.
constexpr ClipRect Window{100, -100, 300, 100};

struct Clipped {
    bool visible;
    PointD start;
    PointD end;
    Lines lines;
};

// The ends are taken by value because ClipSegment overwrites them; the caller's points stay as
// they were.
Clipped Clip(PointD start, PointD end) {
    Clipped result{};
    result.lines = StdoutLines([&] { result.visible = ClipSegment(start, end, Window); });
    result.start = start;
    result.end = end;
    return result;
}

// The boundaries count as inside. A non-number fails every comparison and so counts as outside.
bool InWindow(PointD point) {
    return point.x >= Window.xMin && point.x <= Window.xMax && point.y >= Window.yMin &&
           point.y <= Window.yMax;
}

} // namespace

TEST(ComputeOutcode, CountsTheBoundariesAsInside) {
    const struct {
        PointD point;
        std::uint8_t code;
    } cases[] = {{{100, 0}, 0},
                 {{300, 0}, 0},
                 {{200, -100}, 0},
                 {{200, 100}, 0},
                 {{100, -100}, 0},
                 {{300, 100}, 0},
                 {{99.999, 0}, OutsideXMin},
                 {{300.001, 0}, OutsideXMax},
                 {{200, -100.001}, OutsideYMin},
                 {{200, 100.001}, OutsideYMax},
                 {{0, -200}, OutsideXMin | OutsideYMin},
                 {{400, 200}, OutsideXMax | OutsideYMax},
                 {{0, 200}, OutsideXMin | OutsideYMax},
                 {{400, -200}, OutsideXMax | OutsideYMin}};
    for (const auto& c : cases)
        EXPECT_EQ(ComputeOutcode(c.point, Window), c.code) << c.point.x << ", " << c.point.y;
}

TEST(ComputeOutcode, CountsANonNumberAsOutsideBothBounds) {
    // No real number sets both bits of an axis, so the pair marks a coordinate that compares false
    // with either bound.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ComputeOutcode({nan, 0}, Window), OutsideXMin | OutsideXMax);
    EXPECT_EQ(ComputeOutcode({200, nan}, Window), OutsideYMin | OutsideYMax);
}

// Each pass prints the points after any exchange and the slope, before the point moves.
TEST(ClipSegment, PrintsOneLinePerPassAndLeavesTheVisiblePart) {
    // In the third case the slope is 800 / 200 = 4. The start (100, -400) is cut to y = -100 at x
    // = 100 + 300 / 4 = 175; then the ends change places and (300, 400) is cut to y = 100 at x =
    // 300 - 300 / 4 = 225. The third pass finds both ends inside. The exchange is not undone, so
    // the expected start is the upper y. A dropped segment keeps the ends its last pass left.
    const struct {
        PointD start, end;
        bool visible;
        PointD clippedStart, clippedEnd;
        Lines lines;
    } cases[] = {
        {{100, 0}, {300, 0}, true, {100, 0}, {300, 0}, {"100.00 300.00 0.00 0.00 m=0.00"}},
        {{100, -150},
         {300, -120},
         false,
         {100, -150},
         {300, -120},
         {"100.00 300.00 -150.00 -120.00 m=0.15"}},
        {{100, -400},
         {300, 400},
         true,
         {225, 100},
         {175, -100},
         {"100.00 300.00 -400.00 400.00 m=4.00", "300.00 175.00 400.00 -100.00 m=4.00",
          "225.00 175.00 100.00 -100.00 m=4.00"}},
        {{100, 99},
         {300, 101},
         true,
         {200, 100},
         {100, 99},
         {"300.00 100.00 101.00 99.00 m=0.01", "200.00 100.00 100.00 99.00 m=0.01"}},
        // Shrunk to the single point (300, 100): the second pass keeps the first slope.
        {{100, 150},
         {300, 100},
         true,
         {300, 100},
         {300, 100},
         {"100.00 300.00 150.00 100.00 m=-0.25", "300.00 300.00 100.00 100.00 m=-0.25"}},
        // Ends sharing x: no slope is ever computed, and the cuts keep x exactly.
        {{200, -150},
         {200, 150},
         true,
         {200, 100},
         {200, -100},
         {"200.00 200.00 -150.00 150.00 m=0.00", "200.00 200.00 150.00 -100.00 m=0.00",
          "200.00 200.00 100.00 -100.00 m=0.00"}},
        // Passing by a corner: the first cut leaves both ends above the window.
        {{50, 0},
         {150, -250},
         false,
         {100, -125},
         {150, -250},
         {"50.00 150.00 0.00 -250.00 m=-2.50", "100.00 150.00 -125.00 -250.00 m=-2.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        const Clipped result = Clip(c.start, c.end);
        EXPECT_EQ(result.visible, c.visible);
        EXPECT_EQ(result.lines, c.lines);
        // Compared without tolerance: a cut end has to carry the boundary's own value, and the
        // other coordinate must come out exact as well.
        EXPECT_EQ(result.start.x, c.clippedStart.x);
        EXPECT_EQ(result.start.y, c.clippedStart.y);
        EXPECT_EQ(result.end.x, c.clippedEnd.x);
        EXPECT_EQ(result.end.y, c.clippedEnd.y);
    }
}

// Long segments through the window's centre must be kept, cut to ends inside the window
// that still lie on the segment; segments beyond one boundary must be dropped.
TEST(ClipSegment, KeepsWhatCrossesTheWindowAndDropsWhatLiesBeyondOneSide) {
    std::mt19937 random(20001119);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> length(1.0, 5000.0);
    std::uniform_real_distribution<double> along(-5000.0, 5000.0);
    const auto check = [&] {
        const double a = angle(random);
        const double out = length(random);
        const double back = length(random);
        // The ends lie on opposite sides of the centre, each at least 1 away, so the segment
        // always crosses the window. With a = 0, out = 1000 and back = 50 it runs from (1200, 0)
        // to (150, 0).
        const PointD start{200 + out * std::cos(a), out * std::sin(a)};
        const PointD end{200 - back * std::cos(a), -back * std::sin(a)};
        // Copies are clipped, since the uncut ends are needed below to check the line.
        PointD first = start;
        PointD second = end;
        ASSERT_TRUE(ClipSegment(first, second, Window)) << start.x << ", " << start.y;
        ASSERT_TRUE(InWindow(first) && InWindow(second));
        for (const PointD& p : {first, second}) {
            // The cross product divided by the segment's length is the distance of p from the
            // line. The length is at least 2, so the division is sound.
            const double cross =
                (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
            EXPECT_NEAR(cross / std::hypot(end.x - start.x, end.y - start.y), 0.0, 1e-6);
        }
        // At least 101, so both ends lie past yMax whatever their x, and no part can reach the
        // window.
        const double beyond = Window.yMax + length(random);
        PointD below{along(random), beyond};
        PointD further{along(random), beyond + 1};
        EXPECT_FALSE(ClipSegment(below, further, Window));
    };
    // Keeps the lines printed by thousands of clips out of the test's output; the captured text is
    // not used.
    host::CaptureStdout([&] {
        for (int n = 0; n < 2000; ++n)
            check();
    });
}

// However the ends are chosen, the loop ends and a kept segment lies in the window.
TEST(ClipSegment, EndsForEveryInput) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    const PointD points[] = {{nan, 0},       {200, nan}, {inf, 0},    {-inf, inf},     {huge, huge},
                             {-huge, -huge}, {200, 0},   {100, -100}, {1e300, -1e300}, {0, 1e-300}};
    // All 100 ordered pairs, each point with itself included, because the exchange of ends makes
    // the order matter.
    for (const PointD& a : points) {
        for (const PointD& b : points) {
            const Clipped result = Clip(a, b);
            // One line is printed per pass, so the number of lines is the number of passes.
            EXPECT_GE(result.lines.size(), 1u);
            EXPECT_LE(result.lines.size(), static_cast<std::size_t>(ClipPassLimit));
            if (result.visible) {
                EXPECT_TRUE(InWindow(result.start) && InWindow(result.end))
                    << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
            }
        }
    }
}
