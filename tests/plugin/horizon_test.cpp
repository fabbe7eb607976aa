#include "instrument_frame.h"
#include "lit_pixels.h"
#include "pitch_scale.h"
#include "reticle_pixels.h"
#include "same_texts.h"
#include "tests/support/horizon_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using orbtest::DrawnFrame;
using orbtest::Green;
using orbtest::HorizonCase;
using orbtest::InstrumentDisplay;
using orbtest::Pixel;
using orbtest::PixelSet;
using orbtest::SameTexts;
using orbtest::Text;

namespace {

constexpr int Width = 400;
constexpr int Height = 200;
constexpr int CentreRow = Height / 2;

struct Line {
    int x1, y1, x2, y2;
};

host::AircraftState Aircraft(const orbtest::Attitude& attitude) {
    host::AircraftState aircraft;
    aircraft.attitude[0] = attitude.pitch;
    aircraft.attitude[2] = attitude.roll;
    aircraft.orientation[1] = attitude.inverted;
    return aircraft;
}

// The lines of the frame that do not depend on the attitude, and the pitch marker where its
// row lies in the frame.
PixelSet FixedLines(std::int64_t markerRow) {
    PixelSet pixels = orbtest::ReticleAndTicks(Height);
    if (markerRow >= 0 && markerRow < Height)
        orbtest::AddRow(pixels, static_cast<int>(markerRow), 100, 105);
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

// One frame of the display: the fixed lines and the marker, the horizon along its line or
// none, nothing but black and green, and the pitch scale unmoved.
DrawnFrame ExpectFrame(const host::AircraftState& aircraft, std::optional<Line> horizon,
                       std::int64_t markerRow) {
    InstrumentDisplay display;
    const DrawnFrame drawn = display.Draw(aircraft);
    const PixelSet lit = orbtest::LitPixels(display.frame, Width, Height);
    const PixelSet fixed = FixedLines(markerRow);
    for (const Pixel& p : fixed)
        EXPECT_EQ(lit.count(p), 1u) << p.first << ", " << p.second;
    if (horizon) {
        ExpectHorizon(lit, fixed, *horizon);
    } else {
        EXPECT_EQ(lit, fixed);
    }
    EXPECT_TRUE(display.frame.OnlyHolds(0, Green));
    EXPECT_TRUE(display.frame.GuardsIntact());
    EXPECT_TRUE(SameTexts(display.TextsWhere(drawn, [](const Text& t) { return t.x == 90; }),
                          orbtest::PitchScale));
    return drawn;
}

} // namespace

// The frame draws the model's segment, its rows counted from the centre row, with whole
// pixels towards zero, and the pitch marker at the centre row plus the pitch offset; a
// rejected horizon leaves the line out and a marker off the frame is not drawn.
TEST(Horizon, DrawsTheClippedLineAndThePitchMarker) {
    for (const HorizonCase& c : orbtest::HorizonCases()) {
        SCOPED_TRACE(c.name);
        std::optional<Line> horizon;
        if (c.segment) {
            const orbtest::HorizonSegment& s = *c.segment;
            horizon = Line{static_cast<int>(s.start.x), static_cast<int>(s.start.y) + CentreRow,
                           static_cast<int>(s.end.x), static_cast<int>(s.end.y) + CentreRow};
        }
        ExpectFrame(Aircraft(c.attitude), horizon, std::int64_t{CentreRow} + c.pitchOffset);
    }
}

// Offsets at both ends of the 32-bit range: the line is cut to the frame and the marker
// lies far below it.
TEST(Horizon, CutsALineOfHugeOffsetsToTheFrame) {
    const DrawnFrame drawn =
        ExpectFrame(Aircraft({1e8, -1e8, 0}), Line{200, 200, 199, 0},
                    std::int64_t{CentreRow} + std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(drawn.clipperLines,
              (std::vector<std::string>{"100.00 300.00 -2147483648.00 2147483647.00 m=21474836.48",
                                        "300.00 200.00 2147483647.00 -100.00 m=21474836.48",
                                        "200.00 200.00 100.00 -100.00 m=21474836.48"}));
}
