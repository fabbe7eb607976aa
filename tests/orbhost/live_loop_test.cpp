// The live loop flown on a scripted window and its clock: the host's keys, the pilot's
// resizes and Esc, and reloads of the fixture plug-ins, as the pilot sees them in the
// window's title and pictures. The real window has a test of its own under an X server.
#include "host/crash_guard.h"
#include "host/platform/platform.h"
#include "orbhost/live/help_panel.h"
#include "orbhost/live/live_loop.h"
#include "orbhost/scenario/scenario.h"
#include "tests/support/scripted_window.h"
#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace orbhost;

namespace {

// A climbing turn at 30 frames a second, on a small screen: every frame flown looks other
// than the one before.
constexpr const char* Turning = "rate 30\n"
                                "screen 320 240\n"
                                "at 0 pitch 0 roll 0 airspeed 250 height 1000 heading 90\n"
                                "at 20 pitch 10 roll 40 height 2000 heading 180\n";
// Level and still: the pictures change only with the plug-in's display.
constexpr const char* Still = "rate 30\n"
                              "screen 320 240\n"
                              "at 0 pitch 0 roll 0 airspeed 0 height 0 heading 90\n";

WindowInput Key(std::int32_t code) {
    return WindowInput{.kind = InputKind::Key, .key = code};
}
const WindowInput Escape = Key(keys::Escape);
constexpr std::int32_t KeyW = 'W', KeyC = 'C';

std::filesystem::path Beside(const char* file) {
#if defined(_WIN32)
    return host::ProgramFolder() / file;
#else
    return file;
#endif
}

std::filesystem::path Fonts() {
    return host::ProgramFolder() / "fonts";
}

struct Flight {
    std::optional<ScriptedWindow> window;
    Flown flown;
};

// Flies the scenario on the plug-in at plugin, which the script may rewrite, until the
// script's Esc.
Flight FlyScript(const char* scenarioText, const std::filesystem::path& plugin, Script script,
                 const Font* helpFont = nullptr, TraceRecorder* trace = nullptr) {
    Flight flight;
    host::Result<Scenario> scenario = ParseScenario(scenarioText, "loop.scn");
    EXPECT_TRUE(scenario) << scenario.error();
    if (!scenario)
        return flight;
    PluginReload reload(plugin, CopyThread::Callers);
    const host::Result<std::filesystem::path> copy = reload.FirstCopy();
    EXPECT_TRUE(copy) << copy.error();
    if (!copy)
        return flight;
    ScriptedWindow& window = flight.window.emplace(
        ClientArea{scenario->screenWidth, scenario->screenHeight}, std::move(script));
    host::CaptureStdout([&] {
        ProgramHost host(Fonts());
        host.SetScreen(scenario->screenWidth, scenario->screenHeight);
        const host::Result<> started = host.Start(*copy);
        ASSERT_TRUE(started) << started.error();
        LiveSession session(host, *scenario, nullptr);
        RecordingOnDisk onDisk(nullptr, nullptr);
        flight.flown =
            Fly(FlightParts{window, window.clock(), host, session, reload, helpFont, onDisk, trace},
                scenario->rate);
    });
    EXPECT_FALSE(window.ranOver()) << "the flight did not end on the script's last input";
    return flight;
}

const std::filesystem::path CleanBuild = Beside(ORB_FIXTURE_CLEAN);
const std::filesystem::path CrashingBuild = Beside(ORB_FIXTURE_CRASH_DRAW);

bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// A build that crashes is caught as the program catches it: the guard is set up before the
// first plug-in is loaded.
class LiveLoop : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!host::CrashGuardInstalled())
            host::InstallCrashGuard(60.0, 1, 130);
    }
};

// Frames are counted from the pilot's side: a frame "flown" moves the flight on, a frame
// "shown" reaches the window, and the seconds run from the first frame shown to the last.
TEST_F(LiveLoop, TheHostsKeysPaceTheFlightAsTheTitleSays) {
    struct Case {
        const char* name;
        Script script;
        std::int64_t flown;
        std::int64_t shown;
        double seconds;
        std::vector<const char*> titleHas;
        std::vector<const char*> titleLacks;
        std::int64_t
            stillFrom; // from this turn on, each frame shown as the one before it; -1: none
    };
    const Case cases[] = {
        {"Esc ends the flight before the frame it comes in",
         {{{45, Escape}}, {}, {}},
         45,
         45,
         44.0 / 30,
         {"30.0 frames/s", "press W for the display"},
         {"paused"},
         -1},
        {"closing the window ends it as Esc does",
         {{{20, WindowInput{.kind = InputKind::Close}}}, {}, {}},
         20,
         20,
         19.0 / 30,
         {},
         {},
         -1},
        {"P holds the flight, the stick held back or not, and shows the frame held",
         {{{10, Key(keys::P)}, {40, Escape}}, {{keys::Down, 12, 40}}, {}},
         10,
         40,
         39.0 / 30,
         {"paused"},
         {},
         10},
        {"P again flies on",
         {{{10, Key(keys::P)}, {20, Key(keys::P)}, {40, Escape}}, {}, {}},
         30,
         40,
         39.0 / 30,
         {"30.0 frames/s"},
         {"paused"},
         -1},
        {"a full stop moves a paused flight one frame on, a flying one not at all",
         {{{5, Key(keys::Period)},
           {10, Key(keys::P)},
           {15, Key(keys::Period)},
           {16, Key(keys::Period)},
           {25, Key(keys::Period)},
           {40, Escape}},
          {},
          {}},
         13,
         40,
         39.0 / 30,
         {"paused"},
         {},
         -1},
        {"S flies at a quarter of real time: 30 frames in 4 s",
         {{{0, Key(keys::S)}, {31, Escape}}, {}, {}},
         31,
         31,
         4.0,
         {"a quarter of real time", "7.5 frames/s"},
         {},
         -1},
        {"S again flies in real time",
         {{{0, Key(keys::S)}, {1, Key(keys::S)}, {61, Escape}}, {}, {}},
         61,
         61,
         4.0 / 30 + 59.0 / 30,
         {"30.0 frames/s"},
         {"a quarter of real time"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Flight flight = FlyScript(Turning, CleanBuild, c.script);
        ASSERT_TRUE(flight.window);
        const ScriptedWindow& window = *flight.window;
        EXPECT_EQ(flight.flown.frames, c.flown);
        EXPECT_EQ(static_cast<std::int64_t>(window.shown().size()), c.shown);
        EXPECT_NEAR(flight.flown.seconds, c.seconds, 1e-6);
        EXPECT_FALSE(flight.flown.interrupted || flight.flown.faulted);
        const std::string title = window.TitleAt(window.turns());
        for (const char* part : c.titleHas)
            EXPECT_TRUE(Has(title, part)) << title << " lacks " << part;
        for (const char* part : c.titleLacks)
            EXPECT_FALSE(Has(title, part)) << title << " has " << part;
        const std::vector<ScriptedWindow::Shown>& shown = window.shown();
        for (std::size_t i = 1; i < shown.size(); ++i) {
            if (c.stillFrom >= 0 && shown[i].turn >= c.stillFrom) {
                EXPECT_EQ(shown[i].pixels, shown[i - 1].pixels) << "turn " << shown[i].turn;
            } else if (shown[i].turn < 10) {
                EXPECT_NE(shown[i].pixels, shown[i - 1].pixels)
                    << "the flight stood still at turn " << shown[i].turn;
            }
        }
    }
}

TEST_F(LiveLoop, F1LaysTheHelpOverTheScreenAndTakesItAway) {
    const host::Result<Font> font = ReadFontFile(Fonts() / HelpFontFile);
    ASSERT_TRUE(font) << font.error();
    // Paused, the screen stands still, and the help is all that changes it.
    const Script script{
        {{5, Key(keys::P)}, {10, Key(keys::F1)}, {20, Key(keys::F1)}, {30, Escape}}, {}, {}};
    const Flight flight = FlyScript(Turning, CleanBuild, script, &*font);
    ASSERT_TRUE(flight.window);
    const std::vector<ScriptedWindow::Shown>& shown = flight.window->shown();
    ASSERT_EQ(shown.size(), 30u);
    for (std::size_t turn = 10; turn < 20; ++turn)
        EXPECT_NE(shown[turn].pixels, shown[9].pixels) << "no help at turn " << turn;
    for (std::size_t turn = 20; turn < 30; ++turn)
        EXPECT_EQ(shown[turn].pixels, shown[9].pixels) << "the help stayed at turn " << turn;
    EXPECT_EQ(shown[11].pixels, shown[10].pixels) << "the help flickers";

    // Without the font, F1 shows the screen as it is.
    const Flight plain = FlyScript(Turning, CleanBuild, script);
    ASSERT_TRUE(plain.window);
    ASSERT_EQ(plain.window->shown().size(), 30u);
    EXPECT_EQ(plain.window->shown()[15].pixels, shown[9].pixels);
}

TEST_F(LiveLoop, TheScreenTakesThePilotsSizeAndTheWindowTheScenariosSize) {
    // At 1 s the scenario makes the screen 400 x 300; at turn 40 the pilot makes the window
    // 640 x 480.
    const char* scenario = "rate 30\n"
                           "screen 320 240\n"
                           "at 0 pitch 0 roll 0 airspeed 250 height 1000 heading 90\n"
                           "at 1 screen 400 300\n"
                           "at 20 pitch 10 roll 40 height 2000 heading 180\n";
    const Script script{
        {{40, WindowInput{.kind = InputKind::Resize, .size = {640, 480}}}, {50, Escape}}, {}, {}};
    const Flight flight = FlyScript(scenario, CleanBuild, script);
    ASSERT_TRUE(flight.window);
    const std::vector<ScriptedWindow::Shown>& shown = flight.window->shown();
    ASSERT_EQ(shown.size(), 50u);
    const auto size = [&](std::size_t turn) {
        return std::to_string(shown[turn].width) + " x " + std::to_string(shown[turn].height);
    };
    EXPECT_EQ(size(29), "320 x 240");
    EXPECT_EQ(size(30), "400 x 300");
    EXPECT_EQ(size(39), "400 x 300");
    EXPECT_EQ(size(40), "640 x 480");
    EXPECT_EQ(size(49), "640 x 480");
    // The window is asked once, for the scenario's size, in the frame that first shows it;
    // the pilot's own size is the window's already.
    const auto& asked = flight.window->sizesAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 30);
    EXPECT_EQ(asked[0].second.width, 400);
    EXPECT_EQ(asked[0].second.height, 300);
}

TEST_F(LiveLoop, EscEndsASlowFlightAtOnce) {
    // A frame each 100 s: Esc, typed during the wait for the second, ends the flight then.
    const Flight flight =
        FlyScript("rate 0.01\nscreen 320 240\nat 0 pitch 0 roll 0 airspeed 100 height 100\n",
                  CleanBuild, Script{{{1, Escape}}, {}, {}});
    ASSERT_TRUE(flight.window);
    EXPECT_EQ(flight.flown.frames, 1);
    EXPECT_LT(flight.flown.seconds, 0.1);
}

namespace {

// A slice of a trace as a viewer places it.
struct TracedSlice {
    int track;
    std::string name;
    double begin; // microseconds
    double end;
    std::int64_t frame;
    std::string args; // the arguments after frame and depth, as written
};

// What follows key in line up to the next comma, quote or brace; empty without the key.
std::string Field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    const std::size_t begin = at + key.size();
    return line.substr(begin, line.find_first_of(",\"}", begin) - begin);
}

// The slices of a trace that orbhost wrote, one event a line.
std::vector<TracedSlice> ReadTrace(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("{\"orbhost\":\"trace\"", 0), 0u) << text.str().substr(0, 80);
    std::vector<TracedSlice> slices;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("{\"ph\":\"X\"", 0) != 0)
            continue;
        // The arguments after frame and depth, up to the event's end.
        const std::size_t depth = line.find("\"depth\":");
        const std::size_t rest = line.find_first_not_of("0123456789", depth + 8);
        const std::size_t close = line.rfind("}}");
        const double begin = std::stod(Field(line, "\"ts\":"));
        slices.push_back(TracedSlice{std::stoi(Field(line, "\"tid\":")), Field(line, "\"name\":\""),
                                     begin, begin + std::stod(Field(line, "\"dur\":")),
                                     std::stoll(Field(line, "\"frame\":")),
                                     line.substr(rest, close - rest)});
    }
    return slices;
}

// Whether inner lies in outer; times are written to the nanosecond.
bool Inside(const TracedSlice& inner, const TracedSlice& outer) {
    constexpr double Slack = 0.0005;
    return inner.begin >= outer.begin - Slack && inner.end <= outer.end + Slack;
}

} // namespace

// The frames a trace asks for are the window's, numbered as it draws them: a held frame is
// one more. Each has its host part on track 2 with the outside view and the window's show
// inside, and its DrawHook on track 1 with the services inside that, with their arguments.
TEST_F(LiveLoop, ATraceHoldsTheFramesAskedForNestedAsTheyRan) {
    struct Case {
        const char* name;
        Script script;
    };
    const Case cases[] = {
        {"flown", {{{2, Key(KeyW)}, {12, Escape}}, {}, {}}},
        {"held from the frame after the display opens",
         {{{2, Key(KeyW)}, {3, Key(keys::P)}, {12, Escape}}, {}, {}}},
    };
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "live_loop_trace.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        {
            TraceRecorder trace(file, 4, 9, 9);
            const Flight flight = FlyScript(Turning, CleanBuild, c.script, nullptr, &trace);
            ASSERT_TRUE(flight.window);
            ASSERT_EQ(flight.window->shown().size(), 12u);
            const host::Result<> written = trace.Write();
            ASSERT_TRUE(written) << written.error();
        }
        const std::vector<TracedSlice> slices = ReadTrace(file);
        std::map<std::int64_t, const TracedSlice*> frames, hooks;
        for (const TracedSlice& slice : slices) {
            EXPECT_TRUE(slice.frame >= 4 && slice.frame <= 9) << slice.name << " " << slice.frame;
            if (slice.track == 2 && slice.name == "frame")
                frames[slice.frame] = &slice;
            if (slice.track == 1 && slice.name == "DrawHook")
                hooks[slice.frame] = &slice;
        }
        ASSERT_EQ(frames.size(), 6u);
        ASSERT_EQ(hooks.size(), 6u);
        EXPECT_EQ(frames.begin()->first, 4);
        std::map<std::int64_t, int> shows, views, presents;
        for (const TracedSlice& slice : slices) {
            if (frames.count(slice.frame) == 0 || hooks.count(slice.frame) == 0)
                continue;
            const TracedSlice& frame = *frames[slice.frame];
            const TracedSlice& hook = *hooks[slice.frame];
            if (slice.track == 2 && slice.name != "frame") {
                EXPECT_TRUE(Inside(slice, frame)) << slice.name << " of frame " << slice.frame;
                shows[slice.frame] += slice.name == "window show";
                views[slice.frame] += slice.name == "outside view";
            }
            if (slice.track == 1 && slice.name != "DrawHook") {
                EXPECT_TRUE(Inside(slice, hook)) << slice.name << " of frame " << slice.frame;
            }
            // The fixture presents its frame with the key colour 0.
            if (slice.name == "PresentFrame") {
                EXPECT_EQ(slice.args, R"(,"keyColour":"0x000000")");
                ++presents[slice.frame];
            }
        }
        for (std::int64_t number = 4; number <= 9; ++number) {
            EXPECT_TRUE(Inside(*hooks[number], *frames[number])) << "frame " << number;
            EXPECT_EQ(shows[number], 1) << "frame " << number;
            EXPECT_EQ(views[number], 1) << "frame " << number;
            EXPECT_EQ(presents[number], 1) << "frame " << number;
        }
    }
    std::filesystem::remove(file);
}

namespace {

// The file the flight flies, which the script writes new builds to; removed with its folder.
class PluginFile {
  public:
    explicit PluginFile(const std::filesystem::path& first)
        : folder_(std::filesystem::path(testing::TempDir()) / "live_loop_test"),
          path_(folder_ / ("plugin" + first.extension().string())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Write(first);
    }
    ~PluginFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    // A build, as a linker writes it: beside, then in the file's place; empty: half a
    // linker's output. Each write has a time of its own.
    void Write(const std::filesystem::path& build) {
        const std::filesystem::path beside = folder_ / "next";
        if (build.empty())
            std::ofstream(beside, std::ios::binary) << "half a linker's output";
        else
            std::filesystem::copy_file(build, beside,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(beside, path_);
        std::filesystem::last_write_time(path_, std::filesystem::file_time_type::clock::now() +
                                                    std::chrono::seconds(++writes_));
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    int writes_ = 0;
};

} // namespace

// The display is opened at turn 5 with W; a new file comes at turn 30 and another at 60.
TEST_F(LiveLoop, ANewBuildIsFlownWithinASecondAndOneThatFaultsGoesBack) {
    struct TitleCheck {
        std::int64_t turn;
        const char* has;
        const char* lacks;
    };
    struct Case {
        const char* name;
        std::filesystem::path first;
        std::filesystem::path atTurn30;
        std::optional<std::filesystem::path> atTurn60;
        std::vector<ScriptedInput> inputs; // W at 5 and Esc at 100 besides
        std::vector<TitleCheck> titles;
        bool faulted;
        std::int64_t shown;
    };
    const std::filesystem::path junk; // half a linker's output
    const Case cases[] = {
        {"a new build is flown within a second, and the next one too",
         CleanBuild,
         CleanBuild,
         CleanBuild,
         {},
         {{29, "plugin", "load 2"}, {59, "load 2", "load 3"}, {90, "load 3", "not flown"}},
         false,
         100},
        {"a broken file leaves the build flying and says so until a good one comes",
         CleanBuild,
         junk,
         CleanBuild,
         {},
         {{59, "not flown", "load 2"}, {59, "load 1", nullptr}, {90, "load 2", "not flown"}},
         false,
         100},
        {"a new build that crashes takes the flight back to the build before",
         CleanBuild,
         CrashingBuild,
         std::nullopt,
         {{70, Key(KeyC)}},
         {{69, "load 2", "back"},
          {70, "load 2 crashed in DrawHook, back to load 1", nullptr},
          {99, "back to load 1", nullptr}},
         false,
         99},
        {"a first build that crashes ends the flight",
         CrashingBuild,
         CrashingBuild,
         std::nullopt,
         {{10, Key(KeyC)}},
         {},
         true,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginFile plugin(c.first);
        Script script{{{5, Key(KeyW)}, {100, Escape}}, {}, {}};
        script.inputs.insert(script.inputs.end(), c.inputs.begin(), c.inputs.end());
        script.acts.push_back({30, [&] { plugin.Write(c.atTurn30); }});
        if (c.atTurn60)
            script.acts.push_back({60, [&] { plugin.Write(*c.atTurn60); }});
        const Flight flight = FlyScript(Still, plugin.path(), script);
        ASSERT_TRUE(flight.window);
        const ScriptedWindow& window = *flight.window;
        EXPECT_EQ(flight.flown.faulted, c.faulted);
        EXPECT_EQ(static_cast<std::int64_t>(window.shown().size()), c.shown);
        for (const TitleCheck& check : c.titles) {
            const std::string title = window.TitleAt(check.turn);
            EXPECT_TRUE(Has(title, check.has))
                << "at turn " << check.turn << ": " << title << " lacks " << check.has;
            if (check.lacks != nullptr) {
                EXPECT_FALSE(Has(title, check.lacks))
                    << "at turn " << check.turn << ": " << title << " has " << check.lacks;
            }
        }
        // The display comes back as it was before the new file: the scenario stands still.
        if (!c.faulted && window.shown().size() > 29) {
            EXPECT_EQ(window.shown().back().pixels, window.shown()[29].pixels);
        }
    }
}
