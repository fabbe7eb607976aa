#include "instrument_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

using orbtest::DrawnFrame;
using orbtest::Font;
using orbtest::Green;
using orbtest::InstrumentDisplay;
using orbtest::Text;

namespace {

constexpr double QuarterTurn = std::numbers::pi / 4;
constexpr int Width = 400;
constexpr int Height = 200;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

struct Line {
    int x1, y1, x2, y2;
};

host::AircraftState Attitude(double pitch, double roll, double inverted) {
    host::AircraftState aircraft;
    aircraft.attitude[0] = pitch;
    aircraft.attitude[2] = roll;
    aircraft.orientation[1] = inverted;
    return aircraft;
}

PixelSet LitPixels(const host::GuardedFrame& frame) {
    PixelSet lit;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (frame.At(x, y) != 0)
                lit.insert({x, y});
    return lit;
}

void AddRow(PixelSet& pixels, int y, int fromX, int toX) {
    for (int x = fromX; x <= toX; ++x)
        pixels.insert({x, y});
}

// The lines of the frame that do not depend on the attitude, and the pitch marker.
PixelSet FixedLines(std::optional<int> markerRow) {
    PixelSet pixels;
    AddRow(pixels, 100, 100, 150);
    AddRow(pixels, 100, 250, 300);
    AddRow(pixels, 100, 70, 80);
    AddRow(pixels, 100, 330, 340);
    for (int y = 0; y <= 50; ++y)
        pixels.insert({200, y});
    for (int y = 150; y < Height; ++y)
        pixels.insert({200, y});
    if (markerRow && *markerRow >= 0 && *markerRow < Height)
        AddRow(pixels, *markerRow, 100, 105);
    return pixels;
}

// How far a pixel lies from the ideal line across its major axis, or a large number when it
// lies beyond the line's ends.
double Distance(const Line& line, Pixel pixel) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    if (std::abs(dx) >= std::abs(dy)) {
        if (pixel.first < std::min(line.x1, line.x2) || pixel.first > std::max(line.x1, line.x2))
            return 1e9;
        return std::abs(pixel.second - (line.y1 + dy * (pixel.first - line.x1) / dx));
    }
    if (pixel.second < std::min(line.y1, line.y2) || pixel.second > std::max(line.y1, line.y2))
        return 1e9;
    return std::abs(pixel.first - (line.x1 + dx * (pixel.second - line.y1) / dy));
}

// The rasteriser chooses the pixels; here the horizon only has to run along the ideal line
// from end to end, within a pixel of it, with both ends set where they lie in the frame.
void ExpectHorizon(const PixelSet& lit, const PixelSet& fixed, const Line& line) {
    for (const Pixel& p : {Pixel{line.x1, line.y1}, Pixel{line.x2, line.y2}}) {
        if (p.second < Height) {
            EXPECT_EQ(lit.count(p), 1u) << "end " << p.first << ", " << p.second;
        }
    }
    for (const Pixel& p : lit) {
        if (fixed.count(p) == 0) {
            EXPECT_LE(Distance(line, p), 1.0) << "stray pixel " << p.first << ", " << p.second;
        }
    }
    const int steps = std::max(std::abs(line.x2 - line.x1), std::abs(line.y2 - line.y1));
    for (int k = 0; k <= steps; ++k) {
        const double x = line.x1 + (line.x2 - line.x1) * static_cast<double>(k) / steps;
        const double y = line.y1 + (line.y2 - line.y1) * static_cast<double>(k) / steps;
        if (y > Height - 1)
            continue;
        bool near = false;
        for (int px = static_cast<int>(std::floor(x)) - 1; px <= std::ceil(x) + 1; ++px)
            for (int py = static_cast<int>(std::floor(y)) - 1; py <= std::ceil(y) + 1; ++py)
                near = near ||
                       (std::abs(px - x) <= 1 && std::abs(py - y) <= 1 && lit.count({px, py}) == 1);
        EXPECT_TRUE(near) << "gap at " << x << ", " << y;
    }
}

const std::vector<Text> PitchScale = {{Font::Large, 90, 3, "-90"},  {Font::Large, 90, 33, "-60"},
                                      {Font::Large, 90, 63, "-30"}, {Font::Large, 90, 93, "0"},
                                      {Font::Large, 90, 123, "30"}, {Font::Large, 90, 153, "60"},
                                      {Font::Large, 90, 183, "90"}};

} // namespace

// Each case: the clipper's lines, then the horizon line as drawn in frame rows (centre row
// 100) and the marker's row; a rejected horizon leaves both out.
TEST(Horizon, DrawsTheClippedLineAndThePitchMarker) {
    const struct {
        const char* name;
        host::AircraftState aircraft;
        std::vector<std::string> lines;
        std::optional<Line> horizon;
        std::optional<int> markerRow;
    } cases[] = {
        {"level",
         Attitude(0, 0, 0),
         {"100.00 300.00 0.00 0.00 m=0.00"},
         Line{100, 100, 300, 100},
         100},
        {"pitch pi/4",
         Attitude(QuarterTurn, 0, 0),
         {"100.00 300.00 49.00 49.00 m=0.00"},
         Line{100, 149, 300, 149},
         149},
        {"roll pi/4",
         Attitude(0, QuarterTurn, 0),
         {"100.00 300.00 100.00 -100.00 m=-1.00"},
         Line{100, 200, 300, 0},
         100},
        {"inverted level",
         Attitude(0, 0, 0.5),
         {"100.00 300.00 -400.00 400.00 m=4.00", "300.00 175.00 400.00 -100.00 m=4.00",
          "225.00 175.00 100.00 -100.00 m=4.00"},
         Line{225, 200, 175, 0},
         100},
        {"inverted pitch 0.1",
         Attitude(0.1, 0, 0.5),
         {"100.00 300.00 -406.00 394.00 m=4.00", "300.00 176.50 394.00 -100.00 m=4.00",
          "226.50 176.50 100.00 -100.00 m=4.00"},
         Line{226, 200, 176, 0},
         94},
        {"inverted roll -0.5",
         Attitude(0, -0.5, 0.5),
         {"100.00 300.00 336.00 -336.00 m=-3.36", "300.00 170.24 -336.00 100.00 m=-3.36",
          "229.76 170.24 -100.00 100.00 m=-3.36"},
         Line{229, 0, 170, 200},
         100},
        {"orientation exactly 0",
         Attitude(0.1, 0, 0.0),
         {"100.00 300.00 6.00 6.00 m=0.00"},
         Line{100, 106, 300, 106},
         106},
        {"pitch 1.6", Attitude(1.6, 0, 0), {"100.00 300.00 101.00 101.00 m=0.00"}, {}, {}},
        {"pitch -1.6", Attitude(-1.6, 0, 0), {"100.00 300.00 -101.00 -101.00 m=0.00"}, {}, {}},
        // Offsets at both ends of the 32-bit range: the marker lies far below the frame.
        {"huge pitch and roll",
         Attitude(1e8, -1e8, 0),
         {"100.00 300.00 -2147483648.00 2147483647.00 m=21474836.48",
          "300.00 200.00 2147483647.00 -100.00 m=21474836.48",
          "200.00 200.00 100.00 -100.00 m=21474836.48"},
         Line{200, 200, 199, 0},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentDisplay display;
        const DrawnFrame drawn = display.Draw(c.aircraft);
        EXPECT_EQ(drawn.clipperLines, c.lines);
        const PixelSet lit = LitPixels(display.frame);
        const PixelSet fixed = FixedLines(c.markerRow);
        for (const Pixel& p : fixed)
            EXPECT_EQ(lit.count(p), 1u) << p.first << ", " << p.second;
        if (c.horizon) {
            ExpectHorizon(lit, fixed, *c.horizon);
        } else {
            EXPECT_EQ(lit, fixed);
        }
        for (const auto pixel : display.frame)
            ASSERT_TRUE(pixel == 0 || pixel == Green);
        EXPECT_TRUE(display.frame.GuardsIntact());
        const auto pitchScale = display.TextsWhere(drawn, [](const Text& t) { return t.x == 90; });
        EXPECT_EQ(pitchScale, PitchScale);
    }
}
