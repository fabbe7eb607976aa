// The program's host with the real plug-in: the display window on the screen, and the
// errors of a start that cannot be made.
#include "host/platform/platform.h"
#include "host/service_times.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/messages/plugin_report.h"
#include "orbhost/screen/outside_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using namespace orbhost;

namespace {

constexpr std::int32_t KeyW = 87;
constexpr host::Pixel Green = 0x00FF00;

std::filesystem::path Fonts() {
    return host::ProgramFolder() / "fonts";
}

// A module the build made: beside the test on Windows, at its path elsewhere.
std::filesystem::path Built(const char* file) {
#if defined(_WIN32)
    return host::ProgramFolder() / file;
#else
    return file;
#endif
}

std::filesystem::path Plugin() {
    return Built(ORB_PLUGIN_FILE);
}

} // namespace

TEST(ProgramHost, ShowsTheDisplayWhereOpenWindowPutItOverTheOutsideView) {
    struct Case {
        std::int32_t width, height, x, y;
    };
    const Case cases[] = {{1024, 768, 312, 284}, {800, 600, 200, 200}, {640, 480, 312, 284}};
    for (const Case& c : cases) {
        ProgramHost program(Fonts());
        program.SetScreen(c.width, c.height);
        const host::Result<> started = program.Start(Plugin());
        ASSERT_TRUE(started) << started.error();
        program.SetAircraft(FlightValues{5.0, 20.0, Inverted::No, 200.0, 900.0, 45.0, 3.0});
        program.host().PressKey(KeyW);
        ASSERT_EQ(program.host().windows().size(), 1u);
        const host::Window& window = program.host().windows().front();
        ASSERT_EQ(window.x, c.x);
        ASSERT_EQ(window.y, c.y);

        program.DrawFrame(true);
        Image outside(c.width, c.height);
        DrawOutsideView(outside, 5.0, 20.0);
        const Image& screen = program.screen();
        int green = 0;
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x) {
                const bool inWindow = x >= c.x && x < c.x + 400 && y >= c.y && y < c.y + 200;
                if (inWindow && screen.At(x, y) == Green)
                    ++green;
                else
                    ASSERT_EQ(screen.At(x, y), outside.At(x, y)) << x << ", " << y;
            }
        // The reticle's arms, at the window's place on the screen.
        for (std::int32_t i = 0; i <= 50; ++i) {
            EXPECT_EQ(screen.At(c.x + 100 + i, c.y + 100), Green);
            EXPECT_EQ(screen.At(c.x + 250 + i, c.y + 100), Green);
            EXPECT_EQ(screen.At(c.x + 200, c.y + i), Green);
        }
        EXPECT_GT(green, 1000);
    }
}

TEST(ProgramHost, DrawsNothingOnTheScreenWithoutAPicture) {
    ProgramHost program(Fonts());
    const host::Result<> started = program.Start(Plugin());
    ASSERT_TRUE(started) << started.error();
    program.host().PressKey(KeyW);
    program.DrawFrame(false);
    for (const host::Pixel pixel : program.screen().pixels)
        ASSERT_EQ(pixel, 0u);
}

TEST(ProgramHost, SaysWhyItCannotStart) {
    struct Case {
        std::filesystem::path plugin, fonts;
        std::string error;
    };
    const Case cases[] = {
        {"no-such-plugin.dll", Fonts(),
         "cannot load plug-in " +
             (std::filesystem::current_path() / "no-such-plugin.dll").string()},
        {Built(ORB_NOT_A_PLUGIN_FILE), Fonts(), "the plug-in does not export DLLGetSDKVersion"},
        {Plugin(), "no-such-folder",
         "font FTASCI10.RAW: cannot open no-such-folder/FTASCI10.RAW: No such file"},
        {"", Fonts(), "no plug-in given"},
    };
    for (const Case& c : cases) {
        ProgramHost program(c.fonts);
        const host::Result<> started = program.Start(c.plugin);
        EXPECT_FALSE(started);
        EXPECT_EQ(started.error().substr(0, c.error.size()), c.error);
    }
}

// A plug-in is found by its path from the working folder, never through the system's
// search for libraries: a bare name is a file here.
TEST(ProgramHost, LoadsThePluginByItsPathFromTheWorkingFolder) {
#if defined(_WIN32)
    const char* systemLibrary = "kernel32.dll";
    const char* copy = "plugin_copy.dll";
#else
    const char* systemLibrary = "libm.so.6";
    const char* copy = "plugin_copy.so";
#endif
    {
        ProgramHost program(Fonts());
        const host::Result<> started = program.Start(systemLibrary);
        EXPECT_FALSE(started);
        const std::string error =
            "cannot load plug-in " + (std::filesystem::current_path() / systemLibrary).string();
        EXPECT_EQ(started.error().substr(0, error.size()), error);
    }
    std::filesystem::copy_file(Plugin(), copy, std::filesystem::copy_options::overwrite_existing);
    {
        ProgramHost program(Fonts());
        const host::Result<> started = program.Start(copy);
        EXPECT_TRUE(started) << started.error();
    }
    std::filesystem::remove(copy);
}

// LoadFont leaves in the record what DrawText needs to find the font, and UnloadFont takes
// it back; a record the host never filled names no font.
TEST(ProgramHost, FindsFontsByWhatItKeptInTheirRecords) {
    using FontService = std::int32_t(HOST_CALL*)(unsigned char* record);
    ProgramHost program(Fonts());
    const auto service = [&program](int slot) {
        return reinterpret_cast<FontService>(program.host().services[slot]);
    };
    unsigned char large[host::FontRecordSize] = "FTASCI10.RAW";
    unsigned char small[host::FontRecordSize] = "FTTINY7.RAW";
    unsigned char stranger[host::FontRecordSize] = "FTASCI10.RAW";
    service(host::SlotLoadFont)(large);
    service(host::SlotLoadFont)(small);
    ASSERT_NE(program.FontOf(large), nullptr);
    ASSERT_NE(program.FontOf(small), nullptr);
    EXPECT_GT(program.FontOf(large)->height, program.FontOf(small)->height);
    EXPECT_STREQ(reinterpret_cast<const char*>(large), "FTASCI10.RAW");
    EXPECT_EQ(program.FontOf(stranger), nullptr);
    // The host's tag alone, with an index it never handed out, names no font either.
    std::memcpy(stranger, large, sizeof large);
    stranger[host::HostFontTag::Offset + 4] = 0x7F;
    EXPECT_EQ(program.FontOf(stranger), nullptr);
    service(host::SlotUnloadFont)(large);
    EXPECT_EQ(program.FontOf(large), nullptr);
    EXPECT_NE(program.FontOf(small), nullptr);
}

TEST(ProgramHost, ReportsWhatTheStartUpLearned) {
    ProgramHost program(Fonts());
    const host::Result<> started = program.Start(Plugin());
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(DescribePlugin(program.host()),
              "orbhost: interface version 200; \"ORB-1.0 DLL\" by \"DUVO Inc.\", author "
              "\"Velnorak\" <velnorak@example.com>, version \"1.00, 19/11/00 DUVO\", number 100\n"
              "orbhost: hooks installed: startHook, destroyDataHook, createDataHook, drawHook, "
              "mouseHook, spareWindowHook, keyHook\n");
}

// The plug-in's own part is what its DrawHook took less what the host's services took, as
// they time themselves: a DrawText that takes 2 ms a call is all in the services' part. The
// same frame with a quick DrawText is the reference, so that the bound holds however slowly
// the plug-in's own code runs (under valgrind, say).
TEST(ProgramHost, LeavesTheServicesOutOfThePluginsOwnPart) {
    constexpr auto Slow = std::chrono::microseconds(2000);
    ProgramHost program(Fonts());
    const host::Result<> started = program.Start(Plugin());
    ASSERT_TRUE(started) << started.error();
    program.host().PressKey(KeyW);
    (void)program.DrawFrame(false);
    const ProgramHost::FrameDrawn quick = program.DrawFrame(false);
    int texts = 0;
    program.host().onDrawText = [&texts, Slow](host::Frame*, unsigned char*, std::int32_t,
                                               std::int32_t, std::uint32_t, const char*) {
        ++texts;
        const auto end = std::chrono::steady_clock::now() + Slow;
        while (std::chrono::steady_clock::now() < end) {
        }
    };
    const ProgramHost::FrameDrawn drawn = program.DrawFrame(false);
    ASSERT_EQ(drawn.windows.size(), 1u);
    // The display labels its tapes and scales with dozens of texts.
    ASSERT_GT(texts, 20);
    const double slowPart = static_cast<double>(texts) * 2000.0;
    EXPECT_GE(drawn.drawHookMicroseconds, slowPart);
    EXPECT_LT(drawn.ownMicroseconds, quick.ownMicroseconds + slowPart / 4);
    // Every call was timed, and DrawHook ran once.
    int timed = 0;
    for (const host::ServiceSlice& slice : host::TheServiceTimes().slices())
        timed += std::strcmp(slice.name, "DrawText") == 0 ? 1 : 0;
    EXPECT_EQ(timed, texts);
}
