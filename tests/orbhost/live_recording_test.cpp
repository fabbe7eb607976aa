// A live flight's recording read back as a scenario: every frame's aircraft bit for bit at
// its frame time and the events at theirs; and the live window's title.
#include "orbhost/batch/summary.h"
#include "orbhost/live/live_title.h"
#include "orbhost/live/recording.h"
#include "orbhost/scenario/interpolation.h"
#include "orbhost/scenario/scenario_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace orbhost;

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameBits(const FlightValues& a, const FlightValues& b, std::int64_t frame) {
    EXPECT_TRUE(SameBits(a.pitch, b.pitch)) << frame;
    EXPECT_TRUE(SameBits(a.roll, b.roll)) << frame;
    EXPECT_TRUE(SameBits(a.airspeed, b.airspeed)) << frame;
    EXPECT_TRUE(SameBits(a.height, b.height)) << frame;
    EXPECT_TRUE(SameBits(a.heading, b.heading)) << frame;
    EXPECT_TRUE(SameBits(a.verticalSpeed, b.verticalSpeed)) << frame;
    EXPECT_EQ(a.inverted, b.inverted) << frame;
}

// Frames of a flight: stretches of equal values, values that change every frame, values
// without a short decimal form, and a stretch in inverted flight.
FlightValues FrameValues(std::int64_t n) {
    FlightValues v{0.0, 0.0, Inverted::No, 0.0, 0.0, 90.0, 0.0};
    if (n >= 10 && n < 30)
        v.roll = 1.0 / 3.0 * static_cast<double>(n);
    if (n >= 30)
        v.roll = 10.0 / 3.0;
    if (n >= 40 && n < 50)
        v.pitch = 1e-300;
    if (n >= 50)
        v.heading = 359.99999999999994;
    if (n >= 60 && n < 70)
        v.inverted = Inverted::Yes;
    return v;
}

} // namespace

TEST(LiveRecording, ReadsBackAsTheSameFlightAndEvents) {
    for (double rate : {30.0, 60.0, 24.0}) {
        constexpr std::int64_t Frames = 90;
        Recording recording(rate, 800, 600);
        for (std::int64_t n = 0; n < Frames; ++n) {
            const double time = static_cast<double>(n) / rate;
            recording.KeyFrame(time, FrameValues(n));
            if (n == 5)
                recording.Deliver(time, Event{time, EventKind::Key, 87, 0, 0});
            if (n == 7) {
                recording.Deliver(time, Event{time, EventKind::Mouse, 390, 10, 0});
                recording.Deliver(time, Event{time, EventKind::Screen, 640, 480, 0});
                recording.Deliver(time, Event{time, EventKind::StartHook, 0, 0, 0});
            }
        }
        const std::string text = recording.Finish();
        const host::Result<Scenario> parsed = ParseScenario(text, "recorded.scn");
        ASSERT_TRUE(parsed) << parsed.error() << "\n" << text;
        const Scenario& scenario = *parsed;
        EXPECT_EQ(scenario.rate, rate);
        EXPECT_EQ(scenario.screenWidth, 800);
        EXPECT_EQ(scenario.screenHeight, 600);
        EXPECT_EQ(std::llround(scenario.end * rate), Frames - 1);
        // Stretches of equal values are written as their ends only.
        EXPECT_LT(scenario.keyFrames.size(), 60u);
        for (std::int64_t n = 0; n < Frames; ++n) {
            const double time = static_cast<double>(n) / rate;
            ExpectSameBits(ValuesAt(scenario.keyFrames, time), FrameValues(n), n);
        }
        ASSERT_EQ(scenario.events.size(), 4u);
        EXPECT_EQ(scenario.events[0].time, 5.0 / rate);
        EXPECT_EQ(scenario.events[0].kind, EventKind::Key);
        EXPECT_EQ(scenario.events[0].a, 87);
        EXPECT_EQ(scenario.events[1].kind, EventKind::Mouse);
        EXPECT_EQ(scenario.events[1].a, 390);
        EXPECT_EQ(scenario.events[1].b, 10);
        EXPECT_EQ(scenario.events[2].kind, EventKind::Screen);
        EXPECT_EQ(scenario.events[2].a, 640);
        EXPECT_EQ(scenario.events[3].kind, EventKind::StartHook);
        EXPECT_EQ(scenario.events[3].time, 7.0 / rate);
    }
}

TEST(LiveRecording, ExactNumbersReadBackAsThemselves) {
    for (double value : {0.0, -0.0, 0.1, 1.0 / 3.0, 359.99999999999994, -1e-300, 1e20, 12.5}) {
        const std::string text = ExactNumber(value);
        EXPECT_TRUE(SameBits(std::stod(text), value)) << text;
    }
    EXPECT_EQ(ExactNumber(0.1), "0.1");
}

TEST(LiveTitle, SaysWhatTheDrawHookCostInTheLastSecond) {
    const DrawHookTimes none;
    DrawHookTimes times;
    for (const double microseconds : {300.0, 100.0, 900.0, 200.0, 400.0})
        times.Add(microseconds);

    const std::string title = LiveTitle(times, 30.0, 29.9);
    EXPECT_EQ(title.rfind("orbhost", 0), 0u);
    for (const char* part : {"median 300 \xC2\xB5s", "worst 900 \xC2\xB5s", "0.9 %", "2.7 %",
                             "33.3 ms", "29.9 frames/s"})
        EXPECT_NE(title.find(part), std::string::npos) << title << " lacks " << part;
    EXPECT_EQ(LiveTitle(none, 60.0, 60.0).rfind("orbhost", 0), 0u);
    EXPECT_EQ(FirstLiveTitle().rfind("orbhost", 0), 0u);

    // Of an even count, the title names the lower middle, as the run's summary does.
    DrawHookTimes even;
    even.Add(100.0);
    even.Add(300.0);
    EXPECT_NE(LiveTitle(even, 30.0, 30.0).find("median 100 \xC2\xB5s"), std::string::npos);
    EXPECT_NE(DrawHookSummary(even).find("median 100.0 us"), std::string::npos);
}
