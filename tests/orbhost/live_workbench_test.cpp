// The live window's clock under pause, step and a quarter of real time, and the watch on
// the plug-in's file that tells when a new build has settled.
#include "orbhost/live/live_pace.h"
#include "orbhost/live/plugin_watch.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace orbhost;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// How many frames moved the flight on, and when the next frame runs.
struct Flight {
    std::int64_t frame = 0;
    Clock::time_point now{};
};

// Runs frames at the moments the pace gives, the clock following them.
void Frames(LivePace& pace, Flight& run, int frames, double rate) {
    for (int i = 0; i < frames; ++i) {
        if (pace.TakeAdvance())
            ++run.frame;
        run.now = pace.NextMoment(run.now, static_cast<double>(run.frame) / rate);
    }
}

} // namespace

TEST(LivePace, PauseHoldsTheClockStepMovesOneFrameAndSlowStretchesTheGrid) {
    const double rate = 30.0;
    LivePace pace(rate);
    Flight run;
    Frames(pace, run, 30, rate);
    EXPECT_EQ(run.frame, 30);
    EXPECT_NEAR(SecondsBetween(Clock::time_point{}, run.now), 1.0, 1e-6);

    pace.TogglePause();
    Frames(pace, run, 90, rate);
    EXPECT_EQ(run.frame, 30) << "a paused flight moved on";
    pace.Step();
    Frames(pace, run, 10, rate);
    EXPECT_EQ(run.frame, 31) << "a step moved other than one frame";
    pace.TogglePause();
    pace.Step(); // running, a step does nothing
    Frames(pace, run, 3, rate);
    EXPECT_EQ(run.frame, 34);

    pace.ToggleSlow();
    const Clock::time_point slowStart = run.now;
    Frames(pace, run, 30, rate);
    EXPECT_EQ(run.frame, 64) << "a quarter of real time skipped or doubled frames";
    EXPECT_NEAR(SecondsBetween(slowStart, run.now), 4.0, 1e-6);
    pace.ToggleSlow();
    const Clock::time_point fastStart = run.now;
    Frames(pace, run, 30, rate);
    EXPECT_NEAR(SecondsBetween(fastStart, run.now), 1.0, 1e-6);
}

TEST(LivePace, GivesUpTimeLostBeyondTheLargestLag) {
    LivePace pace(60.0);
    const Clock::time_point start{};
    EXPECT_NEAR(SecondsBetween(start, pace.NextMoment(start, 1.0 / 60.0)), 1.0 / 60.0, 1e-6);
    // Two seconds late for the next frame: it runs at once, not thirty times at once.
    const Clock::time_point late = start + 2s;
    EXPECT_EQ(pace.NextMoment(late, 2.0 / 60.0), late);
}

TEST(ChangeWatch, TriesEachSettledBuildOnce) {
    // Times in 100 ns ticks.
    FileStamp loaded{true, 100, 0};
    FileStamp writing{true, 50, loaded.time + 10'000'000};
    FileStamp written{true, 120, loaded.time + 20'000'000};
    ChangeWatch watch(loaded);
    const Clock::time_point t{};
    EXPECT_FALSE(watch.Look(loaded, t));
    EXPECT_FALSE(watch.Look(loaded, t + 1s)) << "the build flying now was tried again";
    EXPECT_FALSE(watch.Look(writing, t + 1100ms));
    EXPECT_FALSE(watch.Look(writing, t + 1250ms)) << "a file still being written was tried";
    EXPECT_FALSE(watch.Look(FileStamp{}, t + 1300ms));
    EXPECT_FALSE(watch.Look(FileStamp{}, t + 1600ms)) << "a missing file was tried";
    EXPECT_FALSE(watch.Look(written, t + 1650ms));
    EXPECT_FALSE(watch.Look(written, t + 1800ms));
    EXPECT_TRUE(watch.Look(written, t + 1850ms));
    EXPECT_FALSE(watch.Look(written, t + 3s)) << "a build that failed was tried again";
}

TEST(PluginCopies, CopiesEachBuildApartAndRemovesThemAll) {
    const std::filesystem::path original =
        std::filesystem::path(testing::TempDir()) / "copies_test_plugin.bin";
    std::ofstream(original, std::ios::binary) << "one";
    std::filesystem::path first, second;
    {
        PluginCopies copies(original);
        const host::Result<std::filesystem::path> one = copies.Copy();
        ASSERT_TRUE(one) << one.error();
        first = *one;
        std::ofstream(original, std::ios::binary) << "two";
        const host::Result<std::filesystem::path> two = copies.Copy();
        ASSERT_TRUE(two) << two.error();
        second = *two;
        EXPECT_NE(first, second);
        EXPECT_EQ(first.filename(), original.filename());
        std::string text;
        std::ifstream(first) >> text; // closed at once: Windows removes no open file
        EXPECT_EQ(text, "one");
        copies.RemoveAllBut(second);
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_TRUE(std::filesystem::exists(second));
        EXPECT_EQ(StampOf(original).size, 3u);
        EXPECT_FALSE(StampOf(original.string() + ".none").exists);
    }
    EXPECT_FALSE(std::filesystem::exists(second.parent_path().parent_path()));
    std::filesystem::remove(original);
}
