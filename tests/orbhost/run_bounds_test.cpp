// A run's writes bounded before it starts: every flight the live window can record plays
// with the default options, and the runs that would take days are refused with the figure.
#include "orbhost/batch/run_bounds.h"

#include <gtest/gtest.h>

using namespace orbhost;

namespace {

Scenario Flight(double rate, std::int32_t width, std::int32_t height, double end) {
    Scenario scenario;
    scenario.rate = rate;
    scenario.screenWidth = width;
    scenario.screenHeight = height;
    scenario.end = end;
    return scenario;
}

// The plan of a run with these options; every -1 is the default, a picture a second.
RunPlan Plan(const Scenario& scenario, int every, int animation) {
    Options options;
    options.every = every;
    options.animation = animation;
    return PlanRun(scenario, options);
}

} // namespace

TEST(RunBounds, AcceptEveryRecordedFlightAndRefuseRunsOfDays) {
    struct Case {
        Scenario scenario;
        int every, animation;
        const char* error; // a part of it; empty: accepted
    };
    const Case cases[] = {
        // A day in the live window on an 8K desktop, at rates that round to one picture a
        // frame or a second.
        {Flight(60.0, 7680, 4320, 86400.0), -1, 0, ""},
        {Flight(1000.0, 7680, 4320, 86400.0), -1, 0, ""},
        {Flight(1.4999, 7680, 4320, 86400.0), -1, 0, ""},
        {Flight(0.01, 8192, 8192, 86400.0), -1, 0, ""},
        {Flight(1000.0, 8192, 8192, 86400.0), 0, 0, ""},
        {Flight(1000.0, 1024, 768, 86400.0), -1, 1, ""},
        {Flight(50.0, 16, 16, 19999.98), 0, 50, ""}, // the animation's last frame that fits
        {Flight(1000.0, 8192, 8192, 86400.0), -1, 0,
         "the run would write 86401 pictures of up to 67108864 pixels, 5798272958464 pixels in "
         "all, more than 4398046511104; choose fewer with --every"},
        {Flight(1000.0, 8192, 8192, 70.0), 1, 0, "70001 pictures"},
        {Flight(50.0, 16, 16, 20001.0), 0, 50,
         "the animation would have 1000051 frames, more than 1000000; choose fewer a second "
         "with --animation"},
        {Flight(1000.0, 1024, 768, 86400.0), -1, 50, "4320001 frames"},
    };
    for (const Case& c : cases) {
        const host::Result<> fits = RunFits(Plan(c.scenario, c.every, c.animation));
        if (*c.error == '\0')
            EXPECT_TRUE(fits) << c.scenario.rate << " " << c.scenario.end << ": " << fits.error();
        else
            EXPECT_NE(fits.error().find(c.error), std::string::npos)
                << c.error << ": " << fits.error();
    }
}

TEST(RunBounds, CountTheLargestScreenThatTheScenarioChangesTo) {
    Scenario scenario = Flight(1000.0, 16, 16, 86400.0);
    EXPECT_TRUE(RunFits(Plan(scenario, -1, 0)));
    scenario.events.push_back(
        Event{.time = 1.0, .kind = EventKind::Screen, .width = 8192, .height = 8192});
    EXPECT_NE(RunFits(Plan(scenario, -1, 0)).error().find("86401 pictures"), std::string::npos);
}
