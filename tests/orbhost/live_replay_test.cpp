// A live flight with the real plug-in, recorded, played back in batch mode: the pictures
// are the ones the live window showed, pixel for pixel.
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#include "host/platform/platform.h"
#include "orbhost/batch/player.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/live/live_session.h"
#include "orbhost/scenario/frame_clock.h"
#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

using namespace orbhost;

namespace {

constexpr std::int32_t KeyW = 87;
constexpr std::int64_t Frames = 121;

// The demo's beginning, short: a climb, W at one second, then the pilot flies on.
constexpr const char* ScenarioText =
    "rate 30\n"
    "screen 800 600\n"
    "at 0 pitch 0 roll 0 airspeed 250 height 1000 heading 90 vspeed 0\n"
    "at 1 key W\n"
    "at 1.5 pitch 5 roll 20 height 1100 vspeed 20\n";

WindowInput Key(std::int32_t code) {
    return WindowInput{.kind = InputKind::Key, .key = code};
}

// What the pilot does in frame n: rolls right and pulls up, clicks the close box of the
// display (open at 200, 200 on this screen), opens it again, makes the window larger,
// levels the wings, and rolls left while speeding up.
PilotInput PilotAt(std::int64_t n) {
    std::vector<std::int32_t> held;
    std::vector<WindowInput> inputs;
    if (n >= 20 && n < 40)
        held = {keys::Right, keys::Down};
    if (n >= 70 && n < 100)
        held = {keys::Left, keys::A};
    if (n == 50)
        inputs = {WindowInput{.kind = InputKind::Click, .click = {200 + 390, 200 + 10}}};
    if (n == 52)
        inputs = {WindowInput{.kind = InputKind::Click,
                              .click = {5, 5}}}; // outside every window of the plug-in
    if (n == 55)
        inputs = {Key(KeyW)};
    if (n == 60)
        inputs = {WindowInput{.kind = InputKind::Resize, .size = {1024, 768}}};
    if (n == 65)
        inputs = {Key(keys::Space), Key('X')};
    return PilotInput{ControlsOf(held, inputs), inputs};
}

std::filesystem::path Fonts() {
    return host::ProgramFolder() / "fonts";
}

// The plug-in the build made: beside the test on Windows, at its path elsewhere.
std::filesystem::path Plugin() {
#if defined(_WIN32)
    return host::ProgramFolder() / ORB_PLUGIN_FILE;
#else
    return ORB_PLUGIN_FILE;
#endif
}

bool SamePicture(const Image& live, const std::filesystem::path& png) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb(
        stbi_load(png.string().c_str(), &width, &height, &channels, 3), stbi_image_free);
    if (!rgb || width != live.width || height != live.height)
        return false;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned char* p = rgb.get() + (static_cast<std::size_t>(y) * width + x) * 3;
            const host::Pixel pixel = host::Pixel{p[0]} << 16 | host::Pixel{p[1]} << 8 | p[2];
            if (pixel != live.At(x, y))
                return false;
        }
    return true;
}

} // namespace

TEST(LiveReplay, BatchModePlaysTheRecordingToTheSamePictures) {
    const host::Result<Scenario> given = ParseScenario(ScenarioText, "live.scn");
    ASSERT_TRUE(given) << given.error();
    Recording recording(given->rate, given->screenWidth, given->screenHeight);
    double end = 0.0;
    std::map<std::int64_t, Image> shown;
    std::size_t windowsAtEnd = 0;
    bool flying = false;
    host::CaptureStdout([&] {
        ProgramHost program(Fonts());
        program.SetScreen(given->screenWidth, given->screenHeight);
        const host::Result<> started = program.Start(Plugin());
        ASSERT_TRUE(started) << started.error();
        LiveSession session(program, *given, &recording);
        for (std::int64_t n = 0; n < Frames; ++n) {
            session.RunFrame(PilotAt(n));
            shown[n] = program.screen();
            if (n == 20)
                flying = session.flying(); // the pilot took over before the scenario's end
        }
        windowsAtEnd = program.host().windows().size();
        end = session.TimeOf(session.frame() - 1);
    });
    EXPECT_TRUE(flying);
    EXPECT_EQ(windowsAtEnd, 1u);
    EXPECT_EQ(shown.at(Frames - 1).width, 1024);

    const std::string text = recording.Finish(end);
    for (const char* line : {"key 87", "mouse 390 10", "screen 1024 768", "key 32", "key 88"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
    const host::Result<Scenario> recorded = ParseScenario(text, "recorded.scn");
    ASSERT_TRUE(recorded) << recorded.error() << "\n" << text;
    EXPECT_EQ(LastFrameOf(*recorded), Frames - 1);
    // Segments for what led the aircraft, far fewer than the frames.
    EXPECT_LT(recorded->keyFrames.size(), static_cast<std::size_t>(Frames / 2));

    const std::filesystem::path folder = host::ScratchPath("replay");
    std::filesystem::create_directories(folder);
    host::Result<PlayResult> played = host::Failure{"not played"};
    host::CaptureStdout([&] {
        ProgramHost program(Fonts());
        program.SetScreen(recorded->screenWidth, recorded->screenHeight);
        const host::Result<> started = program.Start(Plugin());
        ASSERT_TRUE(started) << started.error();
        Options options;
        options.every = 1;
        options.sheet = 0;
        const RunPlan plan = PlanRun(*recorded, options);
        std::vector<std::unique_ptr<FrameSink>> outputs;
        outputs.push_back(PictureSink(folder, plan, nullptr));
        played = Play(*recorded, program, plan, outputs);
    });
    ASSERT_TRUE(played) << played.error();
    EXPECT_EQ(played->frames, Frames);
    for (const auto& [n, image] : shown) {
        EXPECT_TRUE(SamePicture(image, folder / PictureName(n))) << "frame " << n;
    }
    // The live frames differ from each other: the test would pass on a frozen screen too.
    EXPECT_NE(shown.at(0).pixels, shown.at(30).pixels);
    EXPECT_NE(shown.at(40).pixels, shown.at(50).pixels);
    EXPECT_NE(shown.at(80).pixels, shown.at(90).pixels);
    std::filesystem::remove_all(folder);
}
