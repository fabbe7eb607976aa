#include "orbhost/scenario/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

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

TEST(Interpolation, StaysFiniteForFiniteEnds) {
    constexpr double Most = std::numeric_limits<double>::max();
    struct Case {
        double from, to;
    };
    const Case cases[] = {{1e308, -1e308}, {-Most, Most}, {Most, -Most},   {Most, Most},
                          {-Most, 0.0},    {1e308, 1.0},  {-1e-308, 1e308}};
    for (const Case& c : cases) {
        const FlightValues a{c.from, c.from, Inverted::Auto, c.from, c.from, c.from, c.from};
        const FlightValues b{c.to, c.to, Inverted::Auto, c.to, c.to, c.to, c.to};
        const std::vector<KeyFrame> frames = {KeyFrame{0.0, a}, KeyFrame{1.0, b}};
        // At the first key frame, between the two and at the second.
        for (double time : {0.0, 0.25, 0.5, 0.999, 1.0}) {
            const FlightValues v = ValuesAt(frames, time);
            for (double value : {v.pitch, v.roll, v.airspeed, v.height, v.heading, v.verticalSpeed})
                EXPECT_TRUE(std::isfinite(value)) << c.from << " to " << c.to << " at " << time;
            EXPECT_GE(v.pitch, std::min(c.from, c.to));
            EXPECT_LE(v.pitch, std::max(c.from, c.to));
            // And so is what the plug-in is handed, floats and radians alike.
            const host::AircraftState state = HostStateOf(v);
            for (double value : {state.attitude[0], state.attitude[1], state.attitude[2]})
                EXPECT_TRUE(std::isfinite(value)) << c.from << " to " << c.to << " at " << time;
            for (float value :
                 {state.airspeed, state.heightAboveGround, state.heading, state.verticalSpeed})
                EXPECT_TRUE(std::isfinite(value)) << c.from << " to " << c.to << " at " << time;
        }
    }
}

TEST(Interpolation, OrdinaryScenariosInterpolateAsTheStraightLineFormulaDoes) {
    // The values that scenarios have always had: from + (to - from) * share, bit for bit,
    // over many random key frames of every size a flight has, and their times.
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> exponent(-6.0, 7.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto value = [&] {
        const double sign = unit(random) < 0.5 ? -1.0 : 1.0;
        return sign * std::pow(10.0, exponent(random));
    };
    const auto line = [](double from, double to, double share) {
        return from + (to - from) * share;
    };
    for (int i = 0; i < 100000; ++i) {
        const double t0 = std::floor(unit(random) * 86400.0 * 100.0) / 100.0;
        const double t1 = t0 + 0.01 + unit(random) * 600.0;
        const FlightValues a{value(), value(), Inverted::No, value(), value(), value(), value()};
        const FlightValues b{value(), value(), Inverted::No, value(), value(), value(), value()};
        const double time = t0 + (t1 - t0) * unit(random);
        const double share = (time - t0) / (t1 - t0);
        const FlightValues expected = ResolvedValues(FlightValues{
            line(a.pitch, b.pitch, share), line(a.roll, b.roll, share), a.inverted,
            line(a.airspeed, b.airspeed, share), line(a.height, b.height, share),
            line(a.heading, b.heading, share), line(a.verticalSpeed, b.verticalSpeed, share)});
        const FlightValues got = ValuesAt({KeyFrame{t0, a}, KeyFrame{t1, b}}, time);
        ASSERT_EQ(got.pitch, expected.pitch) << i;
        ASSERT_EQ(got.roll, expected.roll) << i;
        ASSERT_EQ(got.airspeed, expected.airspeed) << i;
        ASSERT_EQ(got.height, expected.height) << i;
        ASSERT_EQ(got.heading, expected.heading) << i;
        ASSERT_EQ(got.verticalSpeed, expected.verticalSpeed) << i;
        const host::AircraftState state = HostStateOf(got);
        ASSERT_EQ(state.attitude[0], got.pitch * std::numbers::pi / 180.0) << i;
        ASSERT_EQ(state.airspeed, static_cast<float>(got.airspeed)) << i;
    }
}
