// The live mode's aircraft along segments: a replay of the key frames gives every frame's
// values bit for bit, the segments stay within the tolerance of the flight model, and a
// steady turn is a segment however long it lasts and at any rate.
#include "orbhost/live/flight_model.h"
#include "orbhost/live/flight_path.h"
#include "orbhost/live/recording.h"
#include "orbhost/scenario/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace orbhost;

namespace {

bool SameBits(const FlightValues& a, const FlightValues& b) {
    for (auto field : {&FlightValues::pitch, &FlightValues::roll, &FlightValues::airspeed,
                       &FlightValues::height, &FlightValues::heading, &FlightValues::verticalSpeed})
        if (std::memcmp(&(a.*field), &(b.*field), sizeof(double)) != 0)
            return false;
    return a.inverted == b.inverted;
}

double AngleApart(double a, double b) {
    return std::abs(std::remainder(a - b, 360.0));
}

struct Flight {
    std::vector<KeyFrame> keyFrames;
    std::vector<FlightValues> shown;
    std::string recording;
    double worstDegrees = 0.0, worstHeight = 0.0;
};

// Flies the model for the frames with the controls the pilot holds in each, as the live
// session does: a new segment when the controls change.
Flight Fly(double rate, std::int64_t frames, const FlightValues& start,
           const std::function<FlightControls(double)>& pilot) {
    Flight flight;
    Recording recording(rate, 1024, 768);
    FlightModel model(start);
    FlightPath path;
    FlightControls last;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double time = static_cast<double>(n) / rate;
        const FlightControls controls = pilot(time);
        const bool changed = n == 0 || controls.pitch != last.pitch || controls.roll != last.roll ||
                             controls.speed != last.speed || controls.level != last.level;
        last = controls;
        model.Step(controls, 1.0 / rate);
        FlightValues target = model.values();
        target.inverted = Inverted::Auto;
        if (const auto added = path.Follow(time, target, changed)) {
            flight.keyFrames.push_back(*added);
            recording.KeyFrame(*added);
        }
        flight.shown.push_back(path.values());
        const FlightValues& v = path.values();
        const FlightValues& m = model.values();
        flight.worstDegrees =
            std::max({flight.worstDegrees, std::abs(v.pitch - m.pitch), AngleApart(v.roll, m.roll),
                      AngleApart(v.heading, m.heading)});
        flight.worstHeight = std::max(flight.worstHeight, std::abs(v.height - m.height));
    }
    flight.recording = recording.Finish(static_cast<double>(frames - 1) / rate);
    return flight;
}

// A pilot who rolls right, pulls up, speeds up, rolls left past inverted, levels the
// wings and dives to the ground.
FlightControls Busy(double time) {
    FlightControls c;
    if (time >= 0.5 && time < 1.5)
        c.roll = 1;
    if (time >= 1.0 && time < 2.0)
        c.pitch = 1;
    if (time >= 2.0 && time < 3.0)
        c.speed = 1;
    if (time >= 3.0 && time < 7.0)
        c.roll = -1;
    if (time >= 7.0 && time < 7.05)
        c.level = true;
    if (time >= 10.0 && time < 14.0)
        c.pitch = -1;
    return c;
}

const FlightValues Cruising{0.0, 0.0, Inverted::Auto, 250.0, 300.0, 350.0, 0.0};

} // namespace

TEST(FlightPath, ReplaysBitForBitAndStaysWithTheFlightModel) {
    for (double rate : {60.0, 1000.0, 7.0}) {
        const auto frames = static_cast<std::int64_t>(30.0 * rate);
        const Flight flight = Fly(rate, frames, Cruising, Busy);
        const host::Result<Scenario> parsed = ParseScenario(flight.recording, "flown.scn");
        ASSERT_TRUE(parsed) << parsed.error();
        for (std::int64_t n = 0; n < frames; ++n) {
            const double time = static_cast<double>(n) / rate;
            ASSERT_TRUE(SameBits(ValuesAt(parsed->keyFrames, time), flight.shown[n]))
                << "frame " << n << " at rate " << rate;
        }
        // At a low rate a frame's step is larger than the tolerance.
        if (rate < 60.0)
            continue;
        EXPECT_LE(flight.worstDegrees, 1.5 * PathTolerance::Degrees) << rate;
        EXPECT_LE(flight.worstHeight, 1.5 * PathTolerance::Height) << rate;
        // The flight did what the pilot asked: it rolled past inverted and reached the ground.
        EXPECT_EQ(flight.shown[static_cast<std::size_t>(5.5 * rate)].inverted, Inverted::Yes);
        EXPECT_EQ(flight.shown.back().height, 0.0);
        // Segments for what the pilot did, not for the frames.
        EXPECT_LT(flight.keyFrames.size(), 1000u) << rate;
    }
}

TEST(FlightPath, ASteadyTurnIsOneSegmentAtAnyRate) {
    const FlightValues banked{2.0, 30.0, Inverted::Auto, 250.0, 3000.0, 10.0, 0.0};
    for (double rate : {60.0, 1000.0}) {
        const auto frames = static_cast<std::int64_t>(600.0 * rate) + 1;
        const Flight flight = Fly(rate, frames, banked, [](double) { return FlightControls{}; });
        EXPECT_EQ(flight.keyFrames.size(), 2u) << rate;
        EXPECT_LE(flight.worstDegrees, PathTolerance::Degrees);
        // It climbed all the while, along the one segment.
        EXPECT_GT(flight.shown.back().height, 3000.0 + 500.0);
        std::printf("a recorded 10-minute steady turn at rate %g: %zu bytes\n", rate,
                    flight.recording.size());
    }
}
