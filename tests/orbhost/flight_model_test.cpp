// The live mode's flight model as a model: rates, the coordinated turn, the climb and the
// ground, rolling all the way round, and the values in the form batch mode hands out.
#include "orbhost/live/flight_model.h"
#include "orbhost/live/live_session.h"
#include "orbhost/scenario/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orbhost;

namespace {

constexpr double Rate = 30.0;
constexpr double Step = 1.0 / Rate;

FlightValues Flying(double pitch, double roll, double airspeed, double height, double heading) {
    return FlightValues{pitch, roll, Inverted::No, airspeed, height, heading, 0.0};
}

// Flies for the given number of frames with the controls held.
FlightModel Fly(FlightModel model, const FlightControls& controls, int frames) {
    for (int i = 0; i < frames; ++i)
        model.Step(controls, Step);
    return model;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

TEST(FlightModel, TurnsAsALevelTurnDoesAndTowardsTheLoweredWingAtAnyBank) {
    // A level turn's rate, g * tan(bank) / V, worked out beforehand for 300 feet a second:
    // 3.548 degrees a second at 30 degrees of bank, three times that at 60.
    constexpr double At30 = 3.5476911762601473;
    constexpr double At60 = 10.64307352878044;
    struct Case {
        double roll, airspeed, degreesPerSecond, within;
    };
    const Case cases[] = {
        {30.0, 300.0, At30, 1e-9},
        {-30.0, 300.0, -At30, 1e-9},
        {60.0, 300.0, At60, 1e-9},
        {30.0, 150.0, 2.0 * At30, 1e-9}, // half the speed, twice the rate
        {0.0, 300.0, 0.0, 0.0},
        {180.0, 300.0, 0.0, 1e-12},
        {30.0, 0.0, 0.0, 0.0},    // standing still
        {89.9, 100.0, 30.0, 0.0}, // no faster than the fastest turn
        {-60.0, 20.0, -30.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TurnRate(c.roll, c.airspeed), c.degreesPerSecond, c.within)
            << c.roll << " at " << c.airspeed;

    // Past 90 degrees the lift still pulls towards the lowered wing: right bank turns right.
    for (double roll : {95.0, 120.0, 140.0, 150.0, 179.0}) {
        EXPECT_GT(TurnRate(roll, 300.0), 0.0) << roll;
        EXPECT_LT(TurnRate(-roll, 300.0), 0.0) << -roll;
    }
    // The load factor stops at its highest towards 90 degrees, so the rate stays finite.
    EXPECT_LT(TurnRate(89.9999, 300.0), 25.0);

    // Heading integrates the rate, and wraps past north.
    const FlightModel turning = Fly(FlightModel(Flying(0.0, 30.0, 300.0, 1000.0, 350.0)), {}, 60);
    EXPECT_NEAR(turning.values().heading, std::fmod(350.0 + 2.0 * At30, 360.0), 1e-9);
    const FlightModel steep = Fly(FlightModel(Flying(0.0, 140.0, 300.0, 1000.0, 90.0)), {}, 30);
    EXPECT_GT(steep.values().heading, 90.0);
}

TEST(FlightModel, HandsOutValuesAsTheyWouldBeTyped) {
    // 45 steps of a third of a degree add up to a little more than 15; the recording says 15.
    struct Case {
        FlightControls controls;
        int frames;
        double FlightValues::*field;
        double value;
    };
    const Case cases[] = {
        {{1, 0, 0, false}, 45, &FlightValues::pitch, 15.0},
        {{-1, 0, 0, false}, 21, &FlightValues::pitch, -7.0},
        {{0, 1, 0, false}, 7, &FlightValues::roll, 14.0},
        {{0, 0, 1, false}, 7, &FlightValues::airspeed, 207.0},
    };
    for (const Case& c : cases) {
        const FlightValues v =
            Fly(FlightModel(Flying(0.0, 0.0, 200.0, 1000.0, 90.0)), c.controls, c.frames).values();
        EXPECT_EQ(v.*c.field, c.value) << c.frames;
    }
    // At the wrap's edge the rounded heading is wrapped again: never 360.
    const FlightModel north(Flying(0.0, 0.0, 200.0, 1000.0, 359.99999999999994));
    EXPECT_EQ(north.values().heading, 0.0);
}

TEST(FlightModel, PitchRollAndAirspeedFollowTheKeysAtFixedRates) {
    const FlightModel start(Flying(0.0, 0.0, 200.0, 1000.0, 90.0));
    struct Case {
        FlightControls controls;
        int frames;
        double pitch, roll, airspeed;
    };
    const Case cases[] = {
        {{1, 0, 0, false}, 30, 10.0, 0.0, 200.0},
        {{-1, 0, 0, false}, 60, -20.0, 0.0, 200.0},
        {{1, 0, 0, false}, 30 * 20, 90.0, 0.0, 200.0}, // the nose stops straight up
        {{0, 1, 0, false}, 15, 0.0, 30.0, 200.0},
        {{0, -1, 0, false}, 15, 0.0, -30.0, 200.0},
        {{0, 0, 1, false}, 30, 0.0, 0.0, 230.0},
        {{0, 0, -1, false}, 30 * 10, 0.0, 0.0, 0.0}, // and airspeed at zero
        {{0, 0, 1, false}, 30 * 60, 0.0, 0.0, FlightRates::HighestAirspeed},
    };
    for (const Case& c : cases) {
        const FlightValues v = Fly(start, c.controls, c.frames).values();
        EXPECT_NEAR(v.pitch, c.pitch, 1e-9) << c.frames;
        EXPECT_NEAR(v.roll, c.roll, 1e-9) << c.frames;
        EXPECT_NEAR(v.airspeed, c.airspeed, 1e-9) << c.frames;
    }
}

TEST(FlightModel, ClimbsWithPitchAndAirspeedAndStopsAtTheGround) {
    // Vertical speed follows pitch and airspeed; height integrates it.
    FlightModel climbing(Flying(10.0, 0.0, 200.0, 500.0, 90.0));
    const double climb = 200.0 * std::sin(Radians(10.0));
    EXPECT_NEAR(climbing.values().verticalSpeed, climb, 1e-9);
    climbing = Fly(climbing, {}, 60);
    EXPECT_NEAR(climbing.values().height, 500.0 + 2.0 * climb, 1e-9);

    // Nose down towards the ground: the height stops at zero and so does the sinking.
    const FlightModel landed = Fly(FlightModel(Flying(-10.0, 0.0, 200.0, 50.0, 90.0)), {}, 60);
    EXPECT_EQ(landed.values().height, 0.0);
    EXPECT_EQ(landed.values().verticalSpeed, 0.0);
    EXPECT_LT(landed.values().pitch, 0.0);

    // Standing on the runway: nothing moves until the pilot does something.
    const FlightModel standing = Fly(FlightModel(StandingStart().keyFrames[0].values), {}, 90);
    EXPECT_EQ(standing.values().height, 0.0);
    EXPECT_EQ(standing.values().heading, 90.0);
    // Nose up and speed up: it climbs away.
    const FlightModel away = Fly(standing, {1, 0, 1, false}, 90);
    EXPECT_GT(away.values().height, 0.0);
    EXPECT_GT(away.values().verticalSpeed, 0.0);
}

TEST(FlightModel, RollsAllTheWayRoundInvertedByTheScenariosRule) {
    FlightModel model(Flying(2.0, 0.0, 300.0, 1200.0, 90.0));
    bool wasInverted = false;
    for (int frame = 0; frame < 6 * 30; ++frame) {
        model.Step({0, 1, 0, false}, Step);
        const FlightValues& v = model.values();
        EXPECT_GT(v.roll, -180.0);
        EXPECT_LE(v.roll, 180.0);
        EXPECT_GE(v.heading, 0.0);
        EXPECT_LT(v.heading, 360.0);
        FlightValues asGiven = v;
        asGiven.inverted = Inverted::Auto;
        EXPECT_EQ(v.inverted, ValuesAt({KeyFrame{0.0, asGiven}}, 0.0).inverted) << v.roll;
        wasInverted = wasInverted || v.inverted == Inverted::Yes;
    }
    EXPECT_TRUE(wasInverted);
    EXPECT_NEAR(model.values().roll, 0.0, 1e-9); // 6 s at 60 degrees a second
}

TEST(FlightModel, LevelsTheWingsUntilARollKeyIsHeld) {
    const FlightControls level{0, 0, 0, true};
    struct Case {
        double roll;
        int frames; // to level at 60 degrees a second
    };
    const Case cases[] = {{40.0, 20}, {-40.0, 20}, {170.0, 85}, {-170.0, 85}};
    for (const Case& c : cases) {
        FlightModel model(Flying(0.0, c.roll, 300.0, 1000.0, 90.0));
        model.Step(level, Step);
        model = Fly(model, {}, c.frames); // one press is enough
        EXPECT_EQ(model.values().roll, 0.0) << c.roll;
    }
    FlightModel interrupted(Flying(0.0, 40.0, 300.0, 1000.0, 90.0));
    interrupted.Step(level, Step);
    interrupted = Fly(interrupted, {0, 1, 0, false}, 3);
    interrupted = Fly(interrupted, {}, 30);
    EXPECT_NEAR(interrupted.values().roll, 40.0 - 2.0 + 6.0, 1e-9);
}

TEST(FlightModel, HandsOutNoNegativeZeros) {
    // Rolling left back through level and descending onto the ground end at zeros.
    FlightModel model(Flying(-0.0, 2.0, 0.0, 0.0, -0.0));
    model = Fly(model, {0, -1, 0, false}, 1);
    model = Fly(model, {0, 0, 0, true}, 30);
    const FlightValues& v = model.values();
    for (double value : {v.pitch, v.roll, v.height, v.heading, v.verticalSpeed, v.airspeed})
        EXPECT_FALSE(std::signbit(value));
}

TEST(LiveControls, HeldKeysAndThisFramesPressesMoveTheAircraft) {
    const auto key = [](std::int32_t code) {
        return WindowInput{.kind = InputKind::Key, .key = code};
    };
    struct Case {
        std::vector<std::int32_t> held;
        std::vector<WindowInput> pressed;
        FlightControls controls;
    };
    const Case cases[] = {
        {{}, {}, {0, 0, 0, false}},
        {{keys::Down}, {}, {1, 0, 0, false}}, // pulling back raises the nose
        {{keys::Up, keys::Right}, {}, {-1, 1, 0, false}},
        {{keys::Left, keys::Right}, {}, {0, 0, 0, false}},
        {{keys::A}, {}, {0, 0, 1, false}},
        {{}, {key(keys::Z)}, {0, 0, -1, false}}, // a tap shorter than a frame
        {{}, {key(keys::Space)}, {0, 0, 0, true}},
        {{keys::Space}, {}, {0, 0, 0, false}}, // holding it does not level again
        {{}, {key('W')}, {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        const FlightControls got = ControlsOf(c.held, c.pressed);
        EXPECT_EQ(got.pitch, c.controls.pitch);
        EXPECT_EQ(got.roll, c.controls.roll);
        EXPECT_EQ(got.speed, c.controls.speed);
        EXPECT_EQ(got.level, c.controls.level);
    }
}
