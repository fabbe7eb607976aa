// A live flight's recording read back as a scenario: every frame's aircraft bit for bit at
// its frame time and the events at theirs, on disk during the flight too; and the live
// window's title.
#include "orbhost/live/live_title.h"
#include "orbhost/live/recording.h"
#include "orbhost/live/recording_file.h"
#include "orbhost/messages/draw_hook_summary.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/scenario/interpolation.h"
#include "orbhost/scenario/scenario_text.h"
#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace orbhost;

namespace {

// Compares the bytes of the two doubles and not their values: == would take 0.0 and -0.0 as equal,
// and would find a NaN unequal to itself.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Uses EXPECT and not ASSERT, so one bad frame reports all its differing fields. The frame number
// in each message tells where in the flight the two sides part.
void ExpectSameBits(const FlightValues& a, const FlightValues& b, std::int64_t frame) {
    EXPECT_TRUE(SameBits(a.pitch, b.pitch)) << frame;
    EXPECT_TRUE(SameBits(a.roll, b.roll)) << frame;
    EXPECT_TRUE(SameBits(a.airspeed, b.airspeed)) << frame;
    EXPECT_TRUE(SameBits(a.height, b.height)) << frame;
    EXPECT_TRUE(SameBits(a.heading, b.heading)) << frame;
    EXPECT_TRUE(SameBits(a.verticalSpeed, b.verticalSpeed)) << frame;
    EXPECT_EQ(a.inverted, b.inverted) << frame;
}

// Key frames of a flight: values without a short decimal form, a line that goes on, and
// inverted flight.
std::vector<KeyFrame> FlightKeyFrames(double rate) {
    std::vector<KeyFrame> frames;
    for (std::int64_t n : {0, 10, 11, 40, 50, 60}) {
        // The tests below find a key frame again with expressions such as 10.0 / rate. The exact
        // comparison holds because both sides make the same division of the same doubles; adding
        // up a frame length instead could miss by a bit.
        const double time = static_cast<double>(n) / rate;
        FlightValues v{0.0, 1.0 / 3.0 * static_cast<double>(n), Inverted::Auto, 0.0, 0.0, 90.0,
                       0.0};
        // So small that a form with a fixed number of decimals would write it as zero.
        if (n == 40)
            v.pitch = 1e-300;
        // The nearest double below 360. Written with too few digits it would round to 360 and come
        // back as another heading.
        if (n == 50)
            v.heading = 359.99999999999994;
        if (n == 60)
            v.inverted = Inverted::Yes;
        frames.push_back(KeyFrame{time, v, n == 11});
    }
    return frames;
}

} // namespace

TEST(LiveRecording, ReadsBackAsTheSameFlightAndEvents) {
    for (double rate : {30.0, 60.0, 24.0}) {
        constexpr std::int64_t Frames = 90;
        Recording recording(rate, 800, 600);
        const std::vector<KeyFrame> frames = FlightKeyFrames(rate);
        // Each key frame goes in before the events of the same time, so the text has to hold
        // values and events that share a moment.
        for (const KeyFrame& frame : frames) {
            recording.KeyFrame(frame);
            const double time = frame.time;
            if (frame.time == 10.0 / rate)
                recording.Deliver(time, Event{.time = time, .kind = EventKind::Key, .key = 87});
            if (frame.time == 50.0 / rate) {
                recording.Deliver(time,
                                  Event{.time = time, .kind = EventKind::Mouse, .x = 390, .y = 10});
                recording.Deliver(
                    time,
                    Event{.time = time, .kind = EventKind::Screen, .width = 640, .height = 480});
                recording.Deliver(time, Event{.time = time, .kind = EventKind::StartHook});
            }
        }
        // The last frame's time, not the flight's length: 90 frames are numbered 0 to 89, so at 30
        // frames a second the end is 89 / 30.
        const std::string text = recording.Finish((Frames - 1) / rate);
        const host::Result<Scenario> parsed = ParseScenario(text, "recorded.scn");
        ASSERT_TRUE(parsed) << parsed.error() << "\n" << text;
        const Scenario& scenario = *parsed;
        EXPECT_EQ(scenario.rate, rate);
        EXPECT_EQ(scenario.screenWidth, 800);
        EXPECT_EQ(scenario.screenHeight, 600);
        // Rounded because the quotient times the rate need not give exactly 89 again in floating
        // point.
        EXPECT_EQ(std::llround(scenario.end * rate), Frames - 1);
        ASSERT_EQ(scenario.keyFrames.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(scenario.keyFrames[i].onward, frames[i].onward) << i;
        // Compares interpolated values and not only the key frames, so the frames between them
        // count too, as do those after the last one, 61 to 89. A key frame time that came back one
        // bit off could show here as well.
        for (std::int64_t n = 0; n < Frames; ++n) {
            const double time = static_cast<double>(n) / rate;
            ExpectSameBits(ValuesAt(scenario.keyFrames, time), ValuesAt(frames, time), n);
        }
        // An ASSERT, since the lines below index the events. The three at frame 50 share one time,
        // so only the order of delivery tells them apart, and it must survive the reading back.
        ASSERT_EQ(scenario.events.size(), 4u);
        EXPECT_EQ(scenario.events[0].time, 10.0 / rate);
        EXPECT_EQ(scenario.events[0].kind, EventKind::Key);
        EXPECT_EQ(scenario.events[0].key, 87);
        EXPECT_EQ(scenario.events[1].kind, EventKind::Mouse);
        EXPECT_EQ(scenario.events[1].x, 390);
        EXPECT_EQ(scenario.events[1].y, 10);
        EXPECT_EQ(scenario.events[2].kind, EventKind::Screen);
        EXPECT_EQ(scenario.events[2].width, 640);
        EXPECT_EQ(scenario.events[3].kind, EventKind::StartHook);
        EXPECT_EQ(scenario.events[3].time, 50.0 / rate);
    }
}

TEST(LiveRecording, ExactNumbersReadBackAsThemselves) {
    for (double value : {0.0, -0.0, 0.1, 1.0 / 3.0, 359.99999999999994, -1e-300, 1e20, 12.5}) {
        const std::string text = ExactNumber(value);
        EXPECT_TRUE(SameBits(std::stod(text), value)) << text;
    }
    // The shortest text that reads back is wanted: seventeen digits would also restore the value,
    // but as 0.10000000000000001.
    EXPECT_EQ(ExactNumber(0.1), "0.1");
}

TEST(LiveTitle, SaysWhatTheDrawHookCostInTheLastSecond) {
    // A second without a frame has no median to name; its zero frame count is kept for the title
    // made from it further down.
    const HookTimes none = SummariseHookTimes(DrawHookSplit{});
    EXPECT_EQ(none.frames, 0);
    DrawHookSplit second;
    // Unsorted on purpose, and the two medians come from different frames. Sorted, the wholes are
    // 100, 200, 300, 400, 900 with median 300, and the owns 5, 6, 6.5, 7, 9 with median 6.5,
    // though the frame that took 300 had an own part of 7.
    const double wholes[] = {300.0, 100.0, 900.0, 200.0, 400.0};
    const double owns[] = {7.0, 5.0, 6.0, 9.0, 6.5};
    for (int i = 0; i < 5; ++i)
        second.Add(wholes[i], owns[i]);
    const HookTimes times = SummariseHookTimes(second);
    EXPECT_EQ(times.frames, 5);

    TitleState state{"ORB-1.0.dll, load 2", "", true, false, false};
    // The shares are of one frame at the given rate: 1000 / 30 is 33.3 ms, of which 300 µs are 0.9
    // % and 900 µs are 2.7 %. The last argument is shown as the frames per second.
    const std::string title = LiveTitle(state, times, 30.0, 29.9);
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix.
    EXPECT_EQ(title.rfind("orbhost \xC2\xB7 ORB-1.0.dll, load 2 \xC2\xB7 DrawHook", 0), 0u)
        << title;
    for (const char* part : {"median 300 \xC2\xB5s", "own 6.5 \xC2\xB5s", "worst 900 \xC2\xB5s",
                             "0.9 %", "2.7 %", "33.3 ms", "29.9 frames/s"})
        EXPECT_NE(title.find(part), std::string::npos) << title << " lacks " << part;
    EXPECT_EQ(LiveTitle(state, none, 60.0, 60.0).rfind("orbhost", 0), 0u);
    EXPECT_EQ(FirstLiveTitle().rfind("orbhost", 0), 0u);

    // Of an even count, the title names the lower middle, as the run's summary does.
    DrawHookSplit even;
    // The lower middle of 100 and 300 is 100; a mean of the two would give 200 and the title and
    // the summary would disagree.
    even.Add(100.0, 5.0);
    even.Add(300.0, 7.0);
    EXPECT_NE(LiveTitle(state, SummariseHookTimes(even), 30.0, 30.0).find("median 100 \xC2\xB5s"),
              std::string::npos);
    EXPECT_NE(DrawHookSummary(even).find("median 100.0 us"), std::string::npos);
}

namespace {

// Binary mode keeps line ends as they are on disk, which the checks of the last bytes rely on. A
// file that can't be opened gives an empty string.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The recording on disk during the flight: after every update a whole scenario that plays
// to the flight so far, even where a shorter end replaced a longer one and where the
// temporary file was removed; finished, it is in place and its temporary file gone.
TEST(LiveRecording, OnDiskDuringTheFlightPlaysAsItStands) {
    // Emptied first as well as at the end, because a failed ASSERT leaves the test before the last
    // clean-up.
    const std::filesystem::path folder = host::ScratchPath("recording_file");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "flight.scn";
    Recording recording(60.0, 800, 600);
    host::Result<RecordingFile> opened = RecordingFile::Open(path);
    ASSERT_TRUE(opened) << opened.error();
    RecordingFile& file = *opened;
    // An ASSERT in here leaves only the lambda, so the test goes on to the next update after a
    // failure.
    const auto expectPlays = [&](double end, std::size_t keyFrames) {
        const host::Result<Scenario> parsed =
            ParseScenario(Contents(file.temporaryPath()), "flight.scn.part");
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->end, end);
        EXPECT_EQ(parsed->keyFrames.size(), keyFrames);
    };
    recording.KeyFrame(KeyFrame{0.0, FlightValues{}});
    ASSERT_TRUE(file.Update(recording, 1.0 / 3.0));
    expectPlays(1.0 / 3.0, 1);
    // Shorter in characters, not in time: 2 takes one digit where a third took many. Digits left
    // over from the old end would change the number read.
    ASSERT_TRUE(file.Update(recording, 2.0)); // a shorter end over a longer one
    expectPlays(2.0, 1);
    recording.KeyFrame(KeyFrame{2.5, FlightValues{}});
    recording.Deliver(2.5, Event{.time = 2.5, .kind = EventKind::Key, .key = 87});
    ASSERT_TRUE(file.Update(recording, 3.0));
    expectPlays(3.0, 2);

    // The temporary file removed during the flight (the live window's test removes its
    // whole folder from outside Wine).
    std::filesystem::remove(file.temporaryPath());
    // Three key frames are expected after this update, so it must write the whole recording again;
    // appending only what is new would lose the first two.
    recording.KeyFrame(KeyFrame{4.0, FlightValues{}});
    ASSERT_TRUE(file.Update(recording, 4.0));
    expectPlays(4.0, 3);

    // Copied before Finish, so the check that the file is gone doesn't depend on what the object
    // reports afterwards.
    const std::filesystem::path temporary = file.temporaryPath();
    const host::Result<> finished = file.Finish(recording, 5.0);
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_FALSE(std::filesystem::exists(temporary));
    const host::Result<Scenario> parsed = ParseScenario(Contents(path), "flight.scn");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->end, 5.0);
    // The one key event was there for several writes and a rewrite, and must be in the file once.
    EXPECT_EQ(parsed->events.size(), 1u);
    std::filesystem::remove_all(folder);
}

// A finished recording ends with its end line: the blanks that left room for a longer end
// during the flight are cut off, whether the end grew, shrank or stayed, and also where the
// temporary file was lost just before.
TEST(LiveRecording, FinishedEndsWithItsEndLine) {
    // The end given to Update is during, the one given to Finish is last; lost removes the
    // temporary file between the two calls.
    struct Case {
        const char* name;
        double during, last;
        bool lost;
        const char* lastLine;
    };
    const Case cases[] = {
        {"a longer end over a shorter one", 2.0, 144.46666666666667, false,
         "end 144.46666666666667"},
        {"a shorter end over a longer one", 1.0 / 3.0, 5.0, false, "end 5"},
        {"the same end", 7.5, 7.5, false, "end 7.5"},
        {"after the temporary file was lost", 1.0 / 3.0, 5.0, true, "end 5"},
    };
    const std::filesystem::path folder = host::ScratchPath("recording_end");
    for (const Case& c : cases) {
        // A fresh folder for each case, so a recording finished by the case before can't pass for
        // this one's.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / "flight.scn";
        Recording recording(60.0, 800, 600);
        recording.KeyFrame(KeyFrame{0.0, FlightValues{}});
        host::Result<RecordingFile> opened = RecordingFile::Open(path);
        ASSERT_TRUE(opened) << opened.error();
        ASSERT_TRUE(opened->Update(recording, c.during)) << c.name;
        if (c.lost)
            std::filesystem::remove(opened->temporaryPath());
        const host::Result<> finished = opened->Finish(recording, c.last);
        ASSERT_TRUE(finished) << c.name << ": " << finished.error();
        const std::string text = Contents(path);
        // The newline in front makes it a whole line, and the one behind must follow the number
        // directly, so blanks on either side of it fail the comparison.
        const std::string ending = "\n" + std::string(c.lastLine) + "\n";
        // Without this a shorter text would make the unsigned subtraction below wrap and substr
        // throw.
        ASSERT_GE(text.size(), ending.size()) << c.name;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << c.name;
        const host::Result<Scenario> parsed = ParseScenario(text, "flight.scn");
        ASSERT_TRUE(parsed) << c.name << ": " << parsed.error();
        EXPECT_EQ(parsed->end, c.last) << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(LiveTitle, SaysToPressWUntilTheDisplayFirstOpensAndWhatHoldsTheClock) {
    struct Case {
        TitleState state;
        const char* says;
        const char* lacks;
    };
    // All cases get a measured frame, so where DrawHook is missing from a title, the state decided
    // it and not a lack of times.
    DrawHookSplit second;
    second.Add(300.0, 6.0);
    const HookTimes times = SummariseHookTimes(second);
    // The first flag set means the display has opened, the second paused, the third a quarter of
    // real time. With both clock flags set, paused is named and the quarter left out. In the last
    // case the notice follows the load, and press W is gone since the display has opened.
    const Case cases[] = {
        {{"P, load 1", "", false, false, false}, "press W for the display", "DrawHook"},
        {{"P, load 1", "", false, true, false}, "paused", "DrawHook"},
        {{"P, load 1", "", true, true, true}, " paused ", "quarter"},
        {{"P, load 1", "", true, false, true}, "a quarter of real time", "paused"},
        {{"P, load 3", "the new file is not flown: why", true, false, false},
         "P, load 3 \xC2\xB7 the new file is not flown: why",
         "press W"},
    };
    for (const Case& c : cases) {
        const std::string title = LiveTitle(c.state, times, 30.0, 30.0);
        EXPECT_NE(title.find(c.says), std::string::npos) << title;
        EXPECT_EQ(title.find(c.lacks), std::string::npos) << title;
    }
    EXPECT_NE(FirstLiveTitle().find("press W"), std::string::npos);
}
