#include "orbhost/scenario/interpolation.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace orbhost;

namespace {

KeyFrame At(double time, double pitch, double roll, double heading,
            Inverted inverted = Inverted::Auto) {
    return KeyFrame{time,
                    FlightValues{pitch, roll, inverted, 10.0 * time, 100.0 * time, heading, -time}};
}

} // namespace

TEST(Interpolation, IsLinearBetweenKeyFramesAndHoldsOutside) {
    const std::vector<KeyFrame> frames = {At(1.0, 0.0, 0.0, 90.0), At(3.0, 10.0, 20.0, 110.0)};
    const FlightValues middle = ValuesAt(frames, 2.5);
    EXPECT_DOUBLE_EQ(middle.pitch, 7.5);
    EXPECT_DOUBLE_EQ(middle.roll, 15.0);
    EXPECT_DOUBLE_EQ(middle.heading, 105.0);
    EXPECT_DOUBLE_EQ(middle.airspeed, 25.0);
    EXPECT_DOUBLE_EQ(middle.height, 250.0);
    EXPECT_DOUBLE_EQ(middle.verticalSpeed, -2.5);
    EXPECT_DOUBLE_EQ(ValuesAt(frames, 0.0).pitch, 0.0);
    EXPECT_DOUBLE_EQ(ValuesAt(frames, 1.0).airspeed, 10.0);
    EXPECT_DOUBLE_EQ(ValuesAt(frames, 3.0).pitch, 10.0);
    EXPECT_DOUBLE_EQ(ValuesAt(frames, 99.0).airspeed, 30.0);
    EXPECT_EQ(ValuesAt({}, 1.0).airspeed, 0.0);
}

TEST(Interpolation, WrapsRollAndHeadingAndFindsInvertedFlight) {
    struct Case {
        double roll, heading;
        double wrappedRoll, wrappedHeading;
        Inverted inverted;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0, Inverted::No},          {90.0, 360.0, 90.0, 0.0, Inverted::No},
        {90.5, 450.0, 90.5, 90.0, Inverted::Yes},    {180.0, -10.0, 180.0, 350.0, Inverted::Yes},
        {-180.0, 720.0, 180.0, 0.0, Inverted::Yes},  {270.0, 359.5, -90.0, 359.5, Inverted::No},
        {-100.0, 10.0, -100.0, 10.0, Inverted::Yes}, {350.0, 5.0, -10.0, 5.0, Inverted::No},
    };
    for (const Case& c : cases) {
        const FlightValues values = ValuesAt({At(0.0, 0.0, c.roll, c.heading)}, 0.0);
        EXPECT_DOUBLE_EQ(values.roll, c.wrappedRoll) << c.roll;
        EXPECT_DOUBLE_EQ(values.heading, c.wrappedHeading) << c.heading;
        EXPECT_EQ(values.inverted, c.inverted) << c.roll;
    }
}

TEST(Interpolation, InvertedGivenByHandStepsAtKeyFrames) {
    const std::vector<KeyFrame> frames = {At(0.0, 0.0, 0.0, 0.0, Inverted::Yes),
                                          At(2.0, 0.0, 0.0, 0.0, Inverted::No)};
    EXPECT_EQ(ValuesAt(frames, 1.99).inverted, Inverted::Yes);
    EXPECT_EQ(ValuesAt(frames, 2.0).inverted, Inverted::No);
}

TEST(Interpolation, HandsTheHostRadiansAndAnInvertedFlag) {
    FlightValues values{45.0, -90.0, Inverted::Yes, 650.0, 40000.0, 180.0, -2.5};
    const host::AircraftState state = HostStateOf(values);
    EXPECT_EQ(state.attitude[0], std::numbers::pi / 4);
    EXPECT_EQ(state.attitude[1], std::numbers::pi);
    EXPECT_EQ(state.attitude[2], -std::numbers::pi / 2);
    EXPECT_GT(state.orientation[1], 0.0);
    EXPECT_EQ(state.airspeed, 650.0f);
    EXPECT_EQ(state.heightAboveGround, 40000.0f);
    EXPECT_EQ(state.heading, 180.0f);
    EXPECT_EQ(state.verticalSpeed, -2.5f);
    values.inverted = Inverted::No;
    EXPECT_EQ(HostStateOf(values).orientation[1], 0.0);
}
