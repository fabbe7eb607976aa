/*
 * Checks InstrumentModel::UpdateHorizon on a fresh model per case, comparing the offsets, the
 * returned visibility, the clipped segment and the text printed meanwhile. Update fills in the
 * attitude and orientation, runs the call inside StdoutLines and hands back the model with what
 * was seen. ExpectModel compares that with a HorizonCase, while the later tests call Update
 * directly for roll, scale and saturation.
 */
#include "instruments/instrument_model.h"
#include "instruments/pi.h"
#include "tests/support/horizon_cases.h"
#include "tests/support/stdout_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using orbtest::Attitude;
using orbtest::HorizonCase;
using orbtest::StdoutLines;

namespace {

constexpr double QuarterTurn = std::numbers::pi / 4;

struct Horizon {
    InstrumentModel model{400, 200, 200, 200};
    bool visible = false;
    std::vector<std::string> clipperLines;
};

// Updates a fresh model as the frame does, with the clipper's lines kept.
Horizon Update(Attitude attitude, int baseY = 0, float scale = 1.0f) {
    Horizon horizon;
    horizon.model.attitude[0] = attitude.pitch;
    // The middle angle gets a fixed value that the roll test expects to find unchanged.
    horizon.model.attitude[1] = 0.25;
    horizon.model.attitude[2] = attitude.roll;
    horizon.model.orientation[0] = 0.0;
    horizon.model.orientation[1] = attitude.inverted;
    horizon.model.orientation[2] = 0.0;
    // UpdateHorizon must run inside the capture, so its result leaves the lambda through
    // horizon.visible.
    horizon.clipperLines =
        StdoutLines([&] { horizon.visible = horizon.model.UpdateHorizon(baseY, scale); });
    return horizon;
}

void ExpectModel(const HorizonCase& c) {
    SCOPED_TRACE(c.name);
    const Horizon horizon = Update(c.attitude);
    EXPECT_EQ(horizon.model.pitchOffset, c.pitchOffset);
    EXPECT_EQ(horizon.model.leftOffset, c.leftOffset);
    EXPECT_EQ(horizon.model.rightOffset, c.rightOffset);
    EXPECT_EQ(horizon.clipperLines, c.clipperLines);
    EXPECT_EQ(horizon.visible, c.segment.has_value());
    // Without an expected segment, horizonStart and horizonEnd are left unchecked.
    if (!c.segment)
        return;
    // The x ends may differ by a few units in the last place, while y must match exactly.
    EXPECT_DOUBLE_EQ(horizon.model.horizonStart.x, c.segment->start.x);
    EXPECT_EQ(horizon.model.horizonStart.y, c.segment->start.y);
    EXPECT_DOUBLE_EQ(horizon.model.horizonEnd.x, c.segment->end.x);
    EXPECT_EQ(horizon.model.horizonEnd.y, c.segment->end.y);
}

} // namespace

TEST(UpdateHorizon, TurnsTheAttitudeIntoOffsetsAndAClippedSegment) {
    for (const HorizonCase& c : orbtest::HorizonCases())
        ExpectModel(c);
    // Only an orientation above zero counts as inverted.
    ExpectModel({"orientation below 0",
                 {0.1, 0, -0.5},
                 {"100.00 300.00 6.00 6.00 m=0.00"},
                 6,
                 6,
                 6,
                 {{{100, 6}, {300, 6}}}});
}

// Inverted, the roll is turned by pi towards zero and kept so in the sample.
TEST(UpdateHorizon, TurnsTheRollByPiWhenInverted) {
    // With orientation 0.5, a roll of -0.5 becomes about 2.64 and 0.5 becomes about -2.64, while a
    // roll of exactly 0 goes down to -Pi. With orientation 0 or -1 the roll stays as it was.
    const struct {
        Attitude attitude;
        double roll;
    } cases[] = {{{0, 0, 0.5}, -Pi},
                 {{0, -0.5, 0.5}, -0.5 + Pi},
                 {{0, 0.5, 1.0}, 0.5 - Pi},
                 {{0, 0.5, 0.0}, 0.5},
                 {{0, -0.5, -1.0}, -0.5}};
    for (const auto& c : cases) {
        const Horizon horizon = Update(c.attitude);
        EXPECT_EQ(horizon.model.attitude[2], c.roll)
            << c.attitude.roll << " " << c.attitude.inverted;
        EXPECT_EQ(horizon.model.attitude[0], c.attitude.pitch);
        EXPECT_EQ(horizon.model.attitude[1], 0.25);
    }
}

// The scale applies to the end offsets only, and the base row is added to both ends.
TEST(UpdateHorizon, ScalesTheEndOffsetsAndAddsTheBaseRow) {
    const Horizon horizon = Update({QuarterTurn, QuarterTurn, 0}, -10, 0.5f);
    // The pitch offset stays at 49 despite the scale of 0.5. The end rows are 74 - 10 = 64 and -25
    // - 10 = -35, so the stored offsets do not include the base row.
    EXPECT_EQ(horizon.model.pitchOffset, 49);
    EXPECT_EQ(horizon.model.leftOffset, 74);
    EXPECT_EQ(horizon.model.rightOffset, -25);
    EXPECT_TRUE(horizon.visible);
    EXPECT_EQ(horizon.model.horizonStart.y, 64);
    EXPECT_EQ(horizon.model.horizonEnd.y, -35);
}

// Non-numbers and huge angles give saturated offsets; the segment is then dropped or cut,
// never overflowing.
TEST(UpdateHorizon, SaturatesOffsetsOfNonNumbersAndHugeAngles) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN pitch or roll ends at Min, but a NaN orientation is not above zero and so counts as
    // upright. An infinite pitch drives both ends to the same side and the segment is dropped; a
    // huge roll drives them to opposite limits, so the line still crosses the window.
    const struct {
        Attitude attitude;
        std::int32_t pitchOffset, leftOffset, rightOffset;
        bool visible;
    } cases[] = {{{nan, 0, 0}, Min, Min, Min, false},
                 {{0, nan, 0}, 0, Min, Min, false},
                 {{0, 0, nan}, 0, 0, 0, true},
                 {{inf, 0, 0}, Max, Max, Max, false},
                 {{-inf, 0, 0.5}, Max, Max - 400, Max, false},
                 {{0, 1e300, 0}, 0, Max, Min, true},
                 {{0, -inf, 0.5}, 0, Min, Max, true},
                 {{1e8, -1e8, 0}, Max, Min, Max, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.attitude.pitch << " " << c.attitude.roll << " " << c.attitude.inverted);
        // The base row of 5 is added to offsets already at a limit, which is where a plain sum
        // would overflow.
        const Horizon horizon = Update(c.attitude, 5, 1.0f);
        EXPECT_EQ(horizon.model.pitchOffset, c.pitchOffset);
        EXPECT_EQ(horizon.model.leftOffset, c.leftOffset);
        EXPECT_EQ(horizon.model.rightOffset, c.rightOffset);
        EXPECT_EQ(horizon.visible, c.visible);
    }
}
