// Facts of the GIF made from orbhost's animation of tests/program/animation.scn with the
// real plug-in: the region around the display at full size, looping, the run's timing,
// the display absent before W and drawn in green after it. The GIF's path comes in
// ORB_ANIMATION_GIF.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Width = 576, Height = 324;
// The scenario runs 2 s, taken at 15 frames a second: 31 frames, the last shown for a
// fifteenth too. The display opens at 0.1 s.
constexpr int RunHundredths = 207;
constexpr std::uint32_t Green = 0x00FF00;

struct Slurped {
    GifFileType* gif = nullptr;
    explicit Slurped(const char* path) {
        int code = 0;
        gif = DGifOpenFileName(path, &code);
        if (gif != nullptr && DGifSlurp(gif) == GIF_ERROR) {
            DGifCloseFile(gif, &code);
            gif = nullptr;
        }
    }
    ~Slurped() {
        int code = 0;
        if (gif != nullptr)
            DGifCloseFile(gif, &code);
    }
};

// The picture after each frame, as 0xRRGGBB.
std::vector<std::vector<std::uint32_t>> Pictures(GifFileType* gif) {
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(gif->SWidth) * gif->SHeight);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                if (index == control.TransparentColor)
                    continue;
                const GifColorType& c = gif->SColorMap->Colors[index];
                shown[static_cast<std::size_t>(desc.Top + y) * gif->SWidth + desc.Left + x] =
                    std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
            }
        pictures.push_back(shown);
    }
    return pictures;
}

} // namespace

TEST(AnimationOfTheRealPlugin, ShowsTheDisplayAroundItsWindowWithTheRunsTiming) {
    const char* path = std::getenv("ORB_ANIMATION_GIF");
    ASSERT_NE(path, nullptr) << "ORB_ANIMATION_GIF names no GIF";
    const Slurped read(path);
    ASSERT_NE(read.gif, nullptr) << path;
    GifFileType* gif = read.gif;
    EXPECT_EQ(gif->SWidth, Width);
    EXPECT_EQ(gif->SHeight, Height);
    ASSERT_EQ(gif->ImageCount, 31); // the aircraft rolls: every frame changes the picture
    int total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_GE(control.DelayTime, 2);
        EXPECT_LE(control.DelayTime, 7) << "frame " << i; // 15 frames a second, none dropped
        total += control.DelayTime;
    }
    EXPECT_EQ(total, RunHundredths);

    const auto pictures = Pictures(gif);
    const auto greens = [](const std::vector<std::uint32_t>& picture) {
        return std::count(picture.begin(), picture.end(), Green);
    };
    EXPECT_EQ(greens(pictures.front()), 0);
    EXPECT_GT(greens(pictures.back()), 500);
}
