// The frame clock that batch runs and the live window share: each event comes out once, at
// the first frame at or after its time, however the rate divides the scenario's times.
#include "orbhost/scenario/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orbhost;

namespace {

Scenario WithKeysAt(double rate, double end, const std::vector<double>& times) {
    Scenario scenario;
    scenario.rate = rate;
    scenario.end = end;
    for (std::size_t i = 0; i < times.size(); ++i)
        scenario.events.push_back(Event{.time = times[i],
                                        .kind = EventKind::Key,
                                        .key = static_cast<std::int32_t>(i),
                                        .line = static_cast<int>(i) + 1});
    return scenario;
}

} // namespace

TEST(FrameClock, HandsEachEventOutOnceAtTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        double rate, end;
        std::vector<double> times;
        std::vector<std::int64_t> frames; // the frame each event comes out at
    };
    const Case cases[] = {
        // At time 0, and two at once: the first frame, in the scenario's order.
        {30, 1.0, {0.0, 0.0, 0.5}, {0, 0, 15}},
        // 0.1 x 30 lies a rounding step above 3; frame 3 is at 0.1 all the same.
        {30, 1.0, {0.1, 0.2}, {3, 6}},
        // A third of a second at 3 a second: cut short, as exact as a double holds it, or
        // written a rounding step above, frame 1; just after it waits a frame. The same at 60.
        {3, 1.0, {0.333, 0.3333333333333333, 0.3333333333333334, 0.34}, {1, 1, 1, 2}},
        {60, 1.0, {0.0166666666666667}, {1}},
        // Sevenths: 2/7 is frame 2, a little before it too, a little after it frame 3.
        {7, 1.0, {0.2857, 0.2857142857142857, 0.2858}, {2, 2, 3}},
        // 29.97 a second: frame 29 is at 0.968 s, frame 30 at 1.001 s.
        {29.97, 2.0, {1.0}, {30}},
        // After the scenario's end: the run goes on to the frame that delivers it.
        {10, 1.0, {1.05}, {11}},
        {1, 15, {14.2}, {15}},
    };
    for (const Case& c : cases) {
        const Scenario scenario = WithKeysAt(c.rate, c.end, c.times);
        FrameClock clock(scenario);
        std::vector<std::int64_t> frames;
        for (std::int64_t n = 0; n <= LastFrameOf(scenario); ++n)
            for (const Event& event : clock.Due(n)) {
                EXPECT_EQ(event.key, static_cast<std::int32_t>(frames.size()))
                    << "rate " << c.rate << ": out of order";
                frames.push_back(n);
            }
        EXPECT_EQ(frames, c.frames) << "rate " << c.rate;
    }
}

TEST(FrameClock, AFrameSkippedHandsItsEventsToTheNextAskedFor) {
    const Scenario scenario = WithKeysAt(10, 2.0, {0.1, 0.3, 0.5, 1.5});
    FrameClock clock(scenario);
    EXPECT_TRUE(clock.Due(0).empty());
    EXPECT_EQ(clock.Due(5).size(), 3u);
    EXPECT_TRUE(clock.Due(6).empty());
    ASSERT_EQ(clock.Due(20).size(), 1u);
    EXPECT_TRUE(clock.Due(21).empty());
}

TEST(FrameClock, FramesAreARateApartFromTimeZero) {
    const Scenario scenario = WithKeysAt(29.97, 1.0, {});
    const FrameClock clock(scenario);
    EXPECT_EQ(clock.TimeOf(0), 0.0);
    EXPECT_DOUBLE_EQ(clock.TimeOf(2997), 100.0);
}
