// The attitudes that both the horizon's model and the drawn frame are tried on, in one
// table so that the two cannot drift apart: the model's test checks the offsets, the
// clipper's lines and the segment; the frame's test that the frame draws that segment and
// the pitch marker where they belong.
#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orbtest {

struct Attitude {
    double pitch, roll; // the attitude's first and third values
    double inverted;    // the orientation's second value
};

struct HorizonPoint {
    double x, y; // y in rows below the centre row
};

struct HorizonSegment {
    HorizonPoint start, end;
};

struct HorizonCase {
    const char* name;
    Attitude attitude;
    std::vector<std::string> clipperLines;
    std::int32_t pitchOffset, leftOffset, rightOffset;
    std::optional<HorizonSegment> segment; // none when the clipper rejects the horizon
};

inline const std::vector<HorizonCase>& HorizonCases() {
    constexpr double QuarterTurn = std::numbers::pi / 4;
    static const std::vector<HorizonCase> cases = {
        {"level", {0, 0, 0}, {"100.00 300.00 0.00 0.00 m=0.00"}, 0, 0, 0, {{{100, 0}, {300, 0}}}},
        // The widened single-precision pi lies above the true pi: 49.9999986.
        {"pitch pi/4",
         {QuarterTurn, 0, 0},
         {"100.00 300.00 49.00 49.00 m=0.00"},
         49,
         49,
         49,
         {{{100, 49}, {300, 49}}}},
        // 99.9999972 rounds to exactly 100 in single precision.
        {"roll pi/4",
         {0, QuarterTurn, 0},
         {"100.00 300.00 100.00 -100.00 m=-1.00"},
         0,
         100,
         -100,
         {{{100, 100}, {300, -100}}}},
        {"inverted level",
         {0, 0, 0.5},
         {"100.00 300.00 -400.00 400.00 m=4.00", "300.00 175.00 400.00 -100.00 m=4.00",
          "225.00 175.00 100.00 -100.00 m=4.00"},
         0,
         -400,
         400,
         {{{225, 100}, {175, -100}}}},
        {"inverted pitch 0.1",
         {0.1, 0, 0.5},
         {"100.00 300.00 -406.00 394.00 m=4.00", "300.00 176.50 394.00 -100.00 m=4.00",
          "226.50 176.50 100.00 -100.00 m=4.00"},
         -6,
         -406,
         394,
         {{{226.5, 100}, {176.5, -100}}}},
        {"inverted roll -0.5",
         {0, -0.5, 0.5},
         {"100.00 300.00 336.00 -336.00 m=-3.36", "300.00 170.24 -336.00 100.00 m=-3.36",
          "229.76 170.24 -100.00 100.00 m=-3.36"},
         0,
         336,
         -336,
         {{{229.76190476190476, -100}, {170.23809523809524, 100}}}},
        {"orientation exactly 0",
         {0.1, 0, 0.0},
         {"100.00 300.00 6.00 6.00 m=0.00"},
         6,
         6,
         6,
         {{{100, 6}, {300, 6}}}},
        {"pitch 1.6", {1.6, 0, 0}, {"100.00 300.00 101.00 101.00 m=0.00"}, 101, 101, 101, {}},
        {"pitch -1.6",
         {-1.6, 0, 0},
         {"100.00 300.00 -101.00 -101.00 m=0.00"},
         -101,
         -101,
         -101,
         {}},
    };
    return cases;
}

} // namespace orbtest
