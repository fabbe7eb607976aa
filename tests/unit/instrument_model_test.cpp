/*
 * Checks how an InstrumentModel is set up and how its four scalings convert a field. The clip
 * tests share ExpectClip, which compares the clip rectangle and also requires the three offsets to
 * start at zero. The scaling test drives each conversion through member pointers from one table.
 */
#include "instruments/instrument_model.h"

#include <gtest/gtest.h>

namespace {

void ExpectClip(const InstrumentModel& model, ClipRect expected) {
    EXPECT_EQ(model.clip.xMin, expected.xMin);
    EXPECT_EQ(model.clip.yMin, expected.yMin);
    EXPECT_EQ(model.clip.xMax, expected.xMax);
    EXPECT_EQ(model.clip.yMax, expected.yMax);
    EXPECT_EQ(model.pitchOffset, 0);
    EXPECT_EQ(model.leftOffset, 0);
    EXPECT_EQ(model.rightOffset, 0);
}

} // namespace

TEST(InstrumentModel, TheGlobalModelClipsToTheCentredWindow) {
    // The offsets must still be zero here, so nothing run earlier in the same program may have
    // updated the global model.
    ExpectClip(instrumentModel, {100, -100, 300, 100});
}

// Each half is truncated on its own, so odd sizes lose a pixel on both sides.
TEST(InstrumentModel, HalvesEachSizeOnItsOwn) {
    // The window is centred on half the display width in x and on 0 in y, whatever the display
    // height. For 400 and 199, 200 - 99 = 101 and 200 + 99 = 299; halving the difference of the
    // sizes instead would give 100 on the left.
    const struct {
        int displayWidth, displayHeight, clipWidth, clipHeight;
        ClipRect clip;
    } cases[] = {{400, 200, 200, 200, {100, -100, 300, 100}},
                 {401, 201, 201, 201, {100, -100, 300, 100}},
                 {400, 200, 199, 199, {101, -99, 299, 99}},
                 {400, 7, 199, 199, {101, -99, 299, 99}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipWidth);
        ExpectClip(InstrumentModel(c.displayWidth, c.displayHeight, c.clipWidth, c.clipHeight),
                   c.clip);
    }
}

// One operation in double precision, rounded once to single precision on storing.
TEST(InstrumentModel, ScalingsConvertTheirFieldInPlace) {
    // Results are compared exactly, so a change in the precision of the arithmetic shows in the
    // last bit. Examples are 1234 / 100 = 12.34, 359.5 * 10 = 3595 and -2.5 * 6 = -15.
    const struct {
        const char* name;
        void (InstrumentModel::*scale)();
        float InstrumentModel::*field;
        float sampled, converted;
    } cases[] = {
        {"airspeed", &InstrumentModel::ScaleAirspeed, &InstrumentModel::airspeed, 100.0f,
         59.235756f},
        {"airspeed", &InstrumentModel::ScaleAirspeed, &InstrumentModel::airspeed, 650.0f,
         385.03241f},
        {"airspeed", &InstrumentModel::ScaleAirspeed, &InstrumentModel::airspeed, 0x1.2fdedap+9f,
         360.0f},
        {"height", &InstrumentModel::ScaleHeight, &InstrumentModel::heightAboveGround, 1234.0f,
         12.34f},
        {"height", &InstrumentModel::ScaleHeight, &InstrumentModel::heightAboveGround, 5.0f, 0.05f},
        {"height", &InstrumentModel::ScaleHeight, &InstrumentModel::heightAboveGround, 40000.0f,
         400.0f},
        {"heading", &InstrumentModel::ScaleHeading, &InstrumentModel::heading, 90.0f, 900.0f},
        {"heading", &InstrumentModel::ScaleHeading, &InstrumentModel::heading, 359.5f, 3595.0f},
        // A single-precision 0.1 would give 0x1.ef3876p+6 here.
        {"heading", &InstrumentModel::ScaleHeading, &InstrumentModel::heading, 0x1.8c2d2cp+3f,
         0x1.ef3878p+6f},
        {"vertical speed", &InstrumentModel::ScaleVerticalSpeed, &InstrumentModel::verticalSpeed,
         -2.5f, -15.0f},
        {"vertical speed", &InstrumentModel::ScaleVerticalSpeed, &InstrumentModel::verticalSpeed,
         270.0f, 1620.0f},
    };
    for (const auto& c : cases) {
        InstrumentModel model(400, 200, 200, 200);
        model.*c.field = c.sampled;
        (model.*c.scale)();
        EXPECT_EQ(model.*c.field, c.converted) << c.name << " " << c.sampled;
    }
}
