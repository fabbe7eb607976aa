#include "orbhost/scenario/frame_clock.h"

#include <gtest/gtest.h>

using namespace orbhost;

// The run reaches the frame at or after the last event, so that every event is delivered.
TEST(LastFrame, EveryEventFallsOnAFrame) {
    struct Case {
        double rate, end;
        std::vector<double> eventTimes;
        std::int64_t lastFrame;
    };
    const Case cases[] = {
        {30, 1.0, {}, 30},     {30, 1.01, {}, 30},  {30, 1.01, {1.01}, 31},
        {30, 2.0, {1.01}, 60}, {30, 0.1, {0.1}, 3}, // 0.1 x 30 lies a rounding step above 3
        {30, 0.0, {0.0}, 0},   {1, 15, {14.2}, 15}, {1000, 60, {60}, 60000},
    };
    for (const Case& c : cases) {
        Scenario scenario;
        scenario.rate = c.rate;
        scenario.end = c.end;
        for (const double time : c.eventTimes)
            scenario.events.push_back(
                Event{.time = time, .kind = EventKind::Key, .key = 87, .line = 1});
        EXPECT_EQ(LastFrameOf(scenario), c.lastFrame) << "rate " << c.rate << ", end " << c.end;
    }
}
