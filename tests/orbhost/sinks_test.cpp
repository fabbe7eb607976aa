// The outputs of a batch run, fed frames as the player feeds them: which frames each one
// wants painted, which it takes, and what of it stays when the run stops.
#include "orbhost/batch/player.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/hosting/program_host.h"
#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace orbhost;

namespace {

// Ten seconds at rate frames a second.
Scenario TenSeconds(double rate) {
    Scenario scenario;
    scenario.rate = rate;
    scenario.end = 10;
    scenario.screenWidth = 64;
    scenario.screenHeight = 48;
    return scenario;
}

RunPlan PlanOf(int every, int sheet, int animation, double rate = 1) {
    Options options;
    options.every = every;
    options.sheet = sheet;
    options.animation = animation;
    return PlanRun(TenSeconds(rate), options);
}

// The frames that the output asks to be painted, and those it takes, fed frames 0 to 10.
struct Fed {
    std::vector<std::int64_t> painted;
    PlayResult played;
    host::Result<> status = host::Done{};
};

Fed Feed(FrameSink& output, ProgramHost& host) {
    Fed fed;
    for (std::int64_t n = 0; n <= 10 && fed.status; ++n) {
        if (output.Before(n, host))
            fed.painted.push_back(n);
        FrameFacts facts;
        facts.number = n;
        facts.time = static_cast<double>(n);
        fed.status = output.Take(facts, host, fed.played);
    }
    return fed;
}

std::filesystem::path EmptyFolder(const char* stem) {
    const std::filesystem::path folder = host::ScratchPath(stem);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TEST(Sinks, PicturesOfEveryNthFrameAndTheSheetsFramesSpreadEvenly) {
    ProgramHost host("");
    host.SetScreen(64, 48);
    const std::filesystem::path folder = EmptyFolder("pictures");

    const std::unique_ptr<FrameSink> pictures = PictureSink(folder, PlanOf(4, 0, 0), nullptr);
    const Fed drawn = Feed(*pictures, host);
    ASSERT_TRUE(drawn.status) << drawn.status.error();
    EXPECT_EQ(drawn.painted, (std::vector<std::int64_t>{0, 4, 8}));
    EXPECT_EQ(drawn.played.pictures, 3);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"frame_00000.png", "frame_00004.png", "frame_00008.png"}));

    const std::unique_ptr<FrameSink> sheet = SheetSink(PlanOf(0, 3, 0));
    const Fed laid = Feed(*sheet, host);
    EXPECT_EQ(laid.painted, (std::vector<std::int64_t>{0, 5, 10}));
    ASSERT_EQ(laid.played.sheet.size(), 3u);
    EXPECT_EQ(laid.played.sheet[1].time, 5.0);
    EXPECT_EQ(laid.played.sheet[1].thumbnail.width, 512);
    std::filesystem::remove_all(folder);
}

// A picture that cannot be written is not counted, and stops the run at its frame.
TEST(Sinks, APictureNotWrittenIsNotCounted) {
    ProgramHost host("");
    host.SetScreen(64, 48);
    const std::unique_ptr<FrameSink> pictures =
        PictureSink(host::ScratchPath("absent") + "/inner", PlanOf(4, 0, 0), nullptr);
    const Fed drawn = Feed(*pictures, host);
    EXPECT_FALSE(drawn.status);
    EXPECT_EQ(drawn.played.pictures, 0);
}

TEST(Sinks, TheAnimationTakesEveryStepthFrame) {
    ProgramHost host("");
    host.SetScreen(64, 48);
    const std::filesystem::path folder = EmptyFolder("animation");
    struct Case {
        double rate;
        int perSecond;
        std::uint32_t taken; // of frames 0 to 10
    };
    // 10 a second of 30 is every third frame: 0, 3, 6 and 9. 50 a second of 1 is not made
    // faster than the scenario.
    const Case cases[] = {{1, 1, 11}, {30, 10, 4}, {1, 50, 11}, {30, 7, 3}};
    for (const Case& c : cases) {
        const RunPlan plan = PlanOf(0, 0, c.perSecond, c.rate);
        host::Result<AnimationRecorder> animation =
            AnimationRecorder::Open(folder / "animation.frames", 1.0);
        ASSERT_TRUE(animation) << animation.error();
        const std::unique_ptr<FrameSink> output = AnimationSink(*animation, plan);
        const Fed fed = Feed(*output, host);
        ASSERT_TRUE(fed.status) << fed.status.error();
        EXPECT_TRUE(fed.painted.empty());
        EXPECT_EQ(animation->frames(), c.taken) << c.rate << " " << c.perSecond;
    }
    std::filesystem::remove_all(folder);
}

// The record is there only once a run stops that kept its files; one that could not be
// opened fails at the first frame.
TEST(Sinks, TheFrameRecordStaysOnlyForARunThatIsKept) {
    ProgramHost host("");
    const std::filesystem::path folder = EmptyFolder("record");
    for (const bool kept : {true, false}) {
        const std::filesystem::path file = folder / "frames.csv";
        const std::unique_ptr<FrameSink> record = FrameRecordSink(file, nullptr);
        const Fed fed = Feed(*record, host);
        ASSERT_TRUE(fed.status) << fed.status.error();
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(record->Stop(kept));
        EXPECT_EQ(std::filesystem::exists(file), kept);
        if (kept) {
            const std::string text = host::ReadFile(file.string());
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;
            const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
            EXPECT_EQ(last.rfind("10,10,", 0), 0u) << text;
        }
        std::filesystem::remove(file);
    }
    const std::unique_ptr<FrameSink> unopened =
        FrameRecordSink(folder / "absent" / "frames.csv", nullptr);
    FrameFacts first;
    PlayResult played;
    const host::Result<> taken = unopened->Take(first, host, played);
    ASSERT_FALSE(taken);
    EXPECT_NE(taken.error().find("frames.csv"), std::string::npos) << taken.error();
    EXPECT_FALSE(unopened->Stop(true));
    std::filesystem::remove_all(folder);
}
