// Facts of the GIF made from orbhost's animation of tests/orbhost/animation.scn with the
// real plug-in: the region around the display at full size, looping, the run's timing,
// the display absent before W and drawn in green after it. The GIF's path comes in
// ORB_ANIMATION_GIF.
#include "frame_file_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using gifmaker::testing::GifRead;
using gifmaker::testing::ReadGif;

namespace {

constexpr std::uint32_t Width = 576, Height = 324;
// The scenario runs 2 s, taken at 15 frames a second: 31 frames, the last shown for a
// fifteenth too. The display opens at 0.1 s.
constexpr int RunHundredths = 207;
constexpr std::uint32_t Green = 0x00FF00;

} // namespace

TEST(AnimationOfTheRealPlugin, ShowsTheDisplayAroundItsWindowWithTheRunsTiming) {
    const char* path = std::getenv("ORB_ANIMATION_GIF");
    ASSERT_NE(path, nullptr) << "ORB_ANIMATION_GIF names no GIF";
    const GifRead read = ReadGif(path);
    ASSERT_EQ(read.error, "") << path;
    EXPECT_TRUE(read.loops);
    ASSERT_EQ(read.frames.size(), 31u); // the aircraft rolls: every frame changes the picture
    EXPECT_EQ(read.frames.front().picture.width, Width);
    EXPECT_EQ(read.frames.front().picture.height, Height);
    int total = 0;
    for (std::size_t i = 0; i < read.frames.size(); ++i) {
        const int delay = read.frames[i].delay;
        EXPECT_GE(delay, 2);
        EXPECT_LE(delay, 7) << "frame " << i; // 15 frames a second, none dropped
        total += delay;
    }
    EXPECT_EQ(total, RunHundredths);

    const auto greens = [](const gifmaker::testing::Picture& picture) {
        return std::count(picture.pixels.begin(), picture.pixels.end(), Green);
    };
    EXPECT_EQ(greens(read.frames.front().picture), 0);
    EXPECT_GT(greens(read.frames.back().picture), 500);
}
