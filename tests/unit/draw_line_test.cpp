/*
 * Checks which pixels DrawLine sets, by drawing into a small guarded frame and collecting the
 * places that took the ink. Hand-written examples fix the stepping rule, and ClosedForm computes
 * the same rule without an error term, to compare with random segments, rows and columns. The rest
 * covers lines that leave the frame, spans as long as the integer range and a frame without
 * pixels.
 */
#include "tiny_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using orbtest::PixelSet;
using orbtest::TinyFrame;

namespace {

// PixelsOf finds the line again by this colour, so it has to differ from the background.
constexpr Colour Ink = 0x00C0FFEE;

struct Segment {
    int x1, y1, x2, y2;
};

// Each call uses a fresh frame and checks for writes outside it and for colours other than the
// ink, so every test that draws through here checks them too.
PixelSet Drawn(int width, int height, Segment s) {
    TinyFrame tiny(width, height);
    DrawLine(tiny.frame(), s.x1, s.y1, s.x2, s.y2, Ink);
    EXPECT_TRUE(tiny.SentinelsIntact());
    EXPECT_TRUE(tiny.OnlyBackgroundBesides(Ink));
    return tiny.PixelsOf(Ink);
}

// Division truncates towards zero, so this rounds up only for a not negative and b positive: 81 /
// 10 gives 9 and 90 / 10 gives 9.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a / b + (a % b != 0 ? 1 : 0);
}

// The pixels of the line in closed form: the i-th pixel along the major axis is
// ceil((i + 1) * minor / major) - 1 pixels off along the minor axis.
PixelSet ClosedForm(Segment s, int width, int height) {
    // Always worked from the smaller y, so that a segment and its reverse give the same pixels.
    if (s.y1 > s.y2)
        s = {s.x2, s.y2, s.x1, s.y1};
    const int deltaY = s.y2 - s.y1;
    const int spanX = std::abs(s.x2 - s.x1);
    const int xStep = s.x2 < s.x1 ? -1 : 1;
    const bool alongX = spanX > deltaY;
    const int major = alongX ? spanX : deltaY;
    const int minor = alongX ? deltaY : spanX;
    PixelSet pixels;
    for (int i = 0; i <= major; ++i) {
        // For (0,0)-(10,9), i = 8 gives ceil(81 / 10) - 1 = 8, i = 9 gives ceil(90 / 10) - 1 = 8
        // and i = 10 gives 9. A minor of 0 is set apart because the formula would give -1, and
        // because a single point has a major of 0 to divide by.
        const int off = minor == 0 ? 0 : static_cast<int>(CeilDiv((i + 1) * minor, major)) - 1;
        const int x = s.x1 + (alongX ? i : off) * xStep;
        const int y = s.y1 + (alongX ? off : i);
        // Places outside are dropped one by one after the stepping, so the frame's edge never
        // shifts the pixels inside.
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels.insert({x, y});
    }
    return pixels;
}

} // namespace

struct LineExample {
    Segment segment;
    PixelSet pixels;
};

TEST(DrawLine, WritesThePixelsOfTheExamples) {
    const LineExample examples[] = {
        {{0, 0, 10, 1},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 1}}},
        {{0, 0, 10, 5},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}}},
        {{0, 0, 10, 9},
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 8}, {10, 9}}},
        {{0, 0, 1, 4}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}},
        {{3, 3, 3, 3}, {{3, 3}}},
        {{5, 0, 0, 5}, {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}}},
        {{10, 1, 0, 0},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 1}}},
    };
    for (const auto& example : examples) {
        const Segment& s = example.segment;
        EXPECT_EQ(Drawn(16, 16, s), example.pixels)
            << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
    }
}

TEST(DrawLine, DrawsLongStraightRunsEndToEnd) {
    PixelSet row, column;
    for (int x = 330; x <= 340; ++x)
        row.insert({x, 100});
    for (int y = 0; y <= 50; ++y)
        column.insert({200, y});
    EXPECT_EQ(Drawn(400, 200, {340, 100, 330, 100}), row);
    EXPECT_EQ(Drawn(400, 200, {200, 0, 200, 50}), column);
}

// The textbook form would step at the half-way error instead: (0,0)-(10,1) would reach
// row 1 at x = 5. The closed form tells the two apart on every segment.
TEST(DrawLine, MatchesTheClosedFormOnRandomSegments) {
    constexpr int Width = 48, Height = 40;
    std::mt19937 random(20261222);
    // Reaching 30 past the frame on each side mixes segments that lie inside, cross an edge or
    // miss it.
    std::uniform_int_distribution<int> xs(-30, Width + 30), ys(-30, Height + 30);
    for (int trial = 0; trial < 3000; ++trial) {
        const Segment s{xs(random), ys(random), xs(random), ys(random)};
        const PixelSet expected = ClosedForm(s, Width, Height);
        ASSERT_EQ(Drawn(Width, Height, s), expected)
            << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
        ASSERT_EQ(Drawn(Width, Height, {s.x2, s.y2, s.x1, s.y1}), expected);
    }
}

TEST(DrawLine, RowsAndColumnsMatchTheClosedFormAcrossEveryEdge) {
    constexpr int Width = 24, Height = 20;
    std::mt19937 random(87);
    std::uniform_int_distribution<int> xs(-10, Width + 10), ys(-10, Height + 10);
    for (int trial = 0; trial < 2000; ++trial) {
        // Odd trials draw a row and even ones a column, so other comes from the range of the axis
        // that varies.
        const int x = xs(random), y = ys(random), other = trial % 2 ? xs(random) : ys(random);
        const Segment s = trial % 2 ? Segment{x, y, other, y} : Segment{x, y, x, other};
        ASSERT_EQ(Drawn(Width, Height, s), ClosedForm(s, Width, Height))
            << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
    }
}

TEST(DrawLine, SkipsPixelsOutsideTheFrame) {
    // The lower reticle arm reaches row 200 of a 200-row frame.
    PixelSet arm;
    // Stops at 199, the last row; the arm's end in row 200 must vanish.
    for (int y = 150; y < 200; ++y)
        arm.insert({200, y});
    EXPECT_EQ(Drawn(400, 200, {200, 150, 200, 200}), arm);
    EXPECT_TRUE(Drawn(8, 8, {-5, -5, -1, -9}).empty());
    EXPECT_TRUE(Drawn(8, 8, {8, 0, 20, 7}).empty());
    EXPECT_EQ(Drawn(8, 8, {-3, 2, 9, 2}).size(), 8u);
}

TEST(DrawLine, EndsOnSegmentsAsLongAsThe32BitRange) {
    // The span of 2^32 - 1 does not fit a 32-bit int, which ClosedForm uses, so only the eight
    // visible pixels are counted.
    EXPECT_TRUE(Drawn(8, 8, {INT32_MIN, 3, INT32_MAX, 3}).size() == 8u);
    EXPECT_TRUE(Drawn(8, 8, {3, INT32_MAX, 3, INT32_MIN}).size() == 8u);
}

TEST(DrawLine, WritesNothingIntoAFrameWithoutPixels) {
    FrameBuffer frame{nullptr, 0, 200, 400};
    DrawLine(&frame, 0, 0, 10, 10, Ink);
    EXPECT_EQ(frame.pixels, nullptr);
}
