/*
 * Checks how flight values are worked out from key frames at a given time and then turned into the
 * state the host hands on. ValuesAt interpolates, holds or extends the line, and brings roll and
 * heading into their ranges; HostStateOf then converts to radians, floats and the inverted flag.
 * Most tests use small lists of key frames with results worked out by hand. Others go to the ends
 * of the doubles' range, where plain arithmetic would overflow, and one holds ordinary values to
 * the plain formula bit for bit.
 */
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
    // Airspeed, height and vertical speed follow from the time with slopes of 10, 100 and -1, so
    // that two fields mixed up give a wrong number.
    return KeyFrame{time,
                    FlightValues{pitch, roll, inverted, 10.0 * time, 100.0 * time, heading, -time}};
}

} // namespace

TEST(Interpolation, IsLinearBetweenKeyFramesAndHoldsOutside) {
    const std::vector<KeyFrame> frames = {At(1.0, 0.0, 0.0, 90.0), At(3.0, 10.0, 20.0, 110.0)};
    // 2.5 lies (2.5 - 1) / (3 - 1) = 0.75 of the way: pitch 7.5, roll 15, heading 90 + 0.75 * 20 =
    // 105.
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
    // Without key frames there is nothing to hold, and the airspeed is zero.
    EXPECT_EQ(ValuesAt({}, 1.0).airspeed, 0.0);
}

TEST(Interpolation, GoesOnAlongTheLineAfterAnOnwardKeyFrame) {
    KeyFrame second = At(2.0, 1.0, 2.0, 92.0);
    second.onward = true;
    // From the first key frame to the second, pitch rises by 1 a second and heading by 2. At 4 s
    // that makes 3 and 90 + 2 * 3 = 96; the third key frame has no pull on the line before its own
    // time.
    const std::vector<KeyFrame> frames = {At(1.0, 0.0, 0.0, 90.0), second, At(6.0, 0.0, 0.0, 0.0)};
    struct Case {
        double time, pitch, heading;
    };
    const Case cases[] = {
        {1.5, 0.5, 91.0},                   // towards the onward key frame as towards any
        {2.0, 1.0, 92.0}, {4.0, 3.0, 96.0}, // on along the line, not towards the next key frame
        {5.5, 4.5, 99.0}, {6.0, 0.0, 0.0},  // the next key frame holds from its time
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ValuesAt(frames, c.time).pitch, c.pitch) << c.time;
        EXPECT_DOUBLE_EQ(ValuesAt(frames, c.time).heading, c.heading) << c.time;
    }
    // As the last key frame, it goes on for ever.
    const std::vector<KeyFrame> last = {frames[0], frames[1]};
    EXPECT_DOUBLE_EQ(ValuesAt(last, 100.0).pitch, 99.0);
    EXPECT_DOUBLE_EQ(ValuesAt(last, 100.0).heading, 288.0);
}

TEST(Interpolation, WrapsRollAndHeadingAndFindsInvertedFlight) {
    struct Case {
        double roll, heading;
        double wrappedRoll, wrappedHeading;
        Inverted inverted;
    };
    // Roll ends up above -180 and up to 180, so -180 becomes 180; heading ends up from 0 to below
    // 360. Inverted is judged by the wrapped roll and only beyond 90 either way: 270 becomes -90
    // and is not inverted, 90.5 is.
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
    // The earlier key frame's setting holds right up to the later one's time, since there is no
    // halfway between Yes and No.
    EXPECT_EQ(ValuesAt(frames, 1.99).inverted, Inverted::Yes);
    EXPECT_EQ(ValuesAt(frames, 2.0).inverted, Inverted::No);
}

TEST(Interpolation, HandsTheHostRadiansAndAnInvertedFlag) {
    // A roll of -90 would not count as inverted by itself, so the flag seen below comes from the
    // setting given by hand.
    FlightValues values{45.0, -90.0, Inverted::Yes, 650.0, 40000.0, 180.0, -2.5};
    const host::AircraftState state = HostStateOf(values);
    // The order is pitch, heading, roll, unlike that of FlightValues.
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
    // The plain formula fails here: -1e308 - 1e308 is -2e308, past the largest double of about
    // 1.8e308, and the infinity would spread into the result.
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
            // Only pitch is held between the ends: wrapping may take roll and heading outside
            // them.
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
    // Drawing the exponent evenly gives small and large sizes equal weight, from 1e-6 to 1e7 with
    // either sign.
    const auto value = [&] {
        const double sign = unit(random) < 0.5 ? -1.0 : 1.0;
        return sign * std::pow(10.0, exponent(random));
    };
    // The order of operations matters, because the results are compared without tolerance and an
    // equivalent formula may round differently.
    const auto line = [](double from, double to, double share) {
        return from + (to - from) * share;
    };
    for (int i = 0; i < 100000; ++i) {
        // Whole hundredths of a second within one day.
        const double t0 = std::floor(unit(random) * 86400.0 * 100.0) / 100.0;
        // At least 0.01 s later, so the share never divides by zero.
        const double t1 = t0 + 0.01 + unit(random) * 600.0;
        const FlightValues a{value(), value(), Inverted::No, value(), value(), value(), value()};
        const FlightValues b{value(), value(), Inverted::No, value(), value(), value(), value()};
        const double time = t0 + (t1 - t0) * unit(random);
        const double share = (time - t0) / (t1 - t0);
        // ValuesAt wraps roll and heading, so the expected values must go through the same step
        // before they are compared.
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
        // Multiplied first and then divided: the other order can differ in the last bit.
        ASSERT_EQ(state.attitude[0], got.pitch * std::numbers::pi / 180.0) << i;
        ASSERT_EQ(state.airspeed, static_cast<float>(got.airspeed)) << i;
    }
}

TEST(Interpolation, GoesOnAlongTheLineWithinTheDoublesAfterAnOnwardKeyFrame) {
    constexpr double Most = std::numeric_limits<double>::max();
    constexpr double Half = 0x1p1023; // half the doubles' range, so that sums of it overflow
    struct Case {
        const char* what;
        double firstTime, secondTime, from, to, time;
        double expected; // worked out by hand
    };
    // In the first case the line climbs 1e305 in 0.001 s, which is 1e308 a second; after 100 s it
    // would stand at 1e310 and is held at the largest double. In the fourth, -Half/2 * 5 is -2.5 *
    // Half, out of range, yet adding Half gives -1.5 * Half, which fits. So the limit belongs on
    // the end result, not on the step.
    const Case cases[] = {
        {"a turn far too fast, past the largest double", 0.0, 0.001, 0.0, 1e305, 100.0, Most},
        {"the same downwards", 0.0, 0.001, 0.0, -1e305, 100.0, -Most},
        {"ends a whole range apart", 0.0, 1.0, -Most, Most, 2.0, Most},
        // The step overflows but the line comes back: Half + (Half/2 - Half) * 5.
        {"a step past the range that the line undoes", 0.0, 1.0, Half, Half / 2, 5.0, -1.5 * Half},
        // Key frames a hair apart: the share of the line is infinite.
        {"a level line, steep in time", 0.0, 5e-324, 3.0, 3.0, 50.0, 3.0},
        {"a rising line, steep in time", 0.0, 5e-324, 1.0, 2.0, 50.0, Most},
        {"a falling line, steep in time", 0.0, 5e-324, 1.0, 0.0, 50.0, -Most},
        {"an ordinary line", 1.0, 2.0, 1.0, 2.0, 4.0, 4.0},
    };
    for (const Case& c : cases) {
        // All the numeric fields carry the same two ends, so one expected value serves for each of
        // them.
        const FlightValues a{c.from, c.from, Inverted::No, c.from, c.from, c.from, c.from};
        const FlightValues b{c.to, c.to, Inverted::No, c.to, c.to, c.to, c.to};
        // The second key frame is the onward one, and the times asked for lie after it.
        const std::vector<KeyFrame> frames = {KeyFrame{c.firstTime, a},
                                              KeyFrame{c.secondTime, b, true}};
        const FlightValues v = ValuesAt(frames, c.time);
        // Pitch, airspeed, height and vertical speed as they are; roll and heading wrapped.
        for (double value : {v.pitch, v.airspeed, v.height, v.verticalSpeed})
            EXPECT_EQ(value, c.expected) << c.what;
        // The expected value is wrapped by ResolvedValues itself: at such sizes the remainder of a
        // full turn is not practical to work out by hand.
        EXPECT_EQ(v.roll, ResolvedValues(FlightValues{0.0, c.expected}).roll) << c.what;
        EXPECT_EQ(
            v.heading,
            ResolvedValues(FlightValues{0.0, 0.0, Inverted::No, 0.0, 0.0, c.expected}).heading)
            << c.what;
        const host::AircraftState state = HostStateOf(v);
        // The values may be as large as a double can be, so the conversion to radians and to
        // floats is put to the test here as well.
        for (double value : {state.attitude[0], state.attitude[1], state.attitude[2]})
            EXPECT_TRUE(std::isfinite(value)) << c.what;
        for (float value :
             {state.airspeed, state.heightAboveGround, state.heading, state.verticalSpeed})
            EXPECT_TRUE(std::isfinite(value)) << c.what;
    }
}
