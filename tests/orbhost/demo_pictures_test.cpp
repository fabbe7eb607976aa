// Facts of the pictures that orbhost made of the demo scenario with the real plug-in:
// the display where the window is, in the colour the W key set, gone once closed, and
// one diagnostic run of the plug-in's for every frame it drew.
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Red = 0xFF0000;
// Where the plug-in opens its window on the demo's 1024 x 768 screen.
constexpr int WindowX = 312, WindowY = 284;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};

    std::uint32_t At(int x, int y) const {
        const unsigned char* p = rgb.get() + (static_cast<std::size_t>(y) * width + x) * 3;
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

Picture Load(const std::string& name) {
    Picture picture;
    int channels = 0;
    picture.rgb.reset(stbi_load((std::string(ORB_DEMO_OUT) + name).c_str(), &picture.width,
                                &picture.height, &channels, 3));
    EXPECT_NE(picture.rgb, nullptr) << name;
    return picture;
}

// The picture of an even second of the demo: 30 frames a second, a picture every 60th.
std::string PictureAt(int second) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", second * 30);
    return name;
}

int CountInWindow(const Picture& picture, std::uint32_t colour) {
    int count = 0;
    for (int y = WindowY; y < WindowY + 200; ++y)
        for (int x = WindowX; x < WindowX + 400; ++x)
            count += picture.At(x, y) == colour;
    return count;
}

} // namespace

TEST(DemoPictures, ShowTheReticleInTheColourOfTheDisplayAtTheWindow) {
    struct Case {
        int second;
        std::uint32_t colour; // 0: the display is closed
    };
    const Case cases[] = {{0, 0},    {2, Green}, {10, Green}, {20, Green}, {28, Green},
                          {32, Red}, {34, Red},  {36, 0},     {38, Green}};
    for (const Case& c : cases) {
        const Picture picture = Load(PictureAt(c.second));
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        if (c.colour == 0) {
            EXPECT_EQ(CountInWindow(picture, Green) + CountInWindow(picture, Red), 0) << c.second;
            continue;
        }
        for (int i = 0; i <= 50; ++i) {
            EXPECT_EQ(picture.At(WindowX + 100 + i, WindowY + 100), c.colour) << c.second;
            EXPECT_EQ(picture.At(WindowX + 250 + i, WindowY + 100), c.colour) << c.second;
            EXPECT_EQ(picture.At(WindowX + 200, WindowY + i), c.colour) << c.second;
        }
        // The lower arm ends at row 200, one below the window's last.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(picture.At(WindowX + 200, WindowY + 150 + i), c.colour) << c.second;
        EXPECT_GT(CountInWindow(picture, c.colour), 1000) << c.second;
        // Nothing of the display falls outside its window.
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1024; x += 2) {
                const bool inWindow =
                    x >= WindowX && x < WindowX + 400 && y >= WindowY && y < WindowY + 200;
                if (!inWindow) {
                    ASSERT_NE(picture.At(x, y), c.colour) << c.second << " at " << x << ", " << y;
                }
            }
    }
}

TEST(DemoPictures, ShowTheGroundAboveWhenFlyingInverted) {
    const auto isSky = [](std::uint32_t pixel) { return (pixel & 0xFF) > (pixel >> 16); };
    const Picture upright = Load(PictureAt(24));
    const Picture inverted = Load(PictureAt(28));
    EXPECT_TRUE(isSky(upright.At(512, 20)));
    EXPECT_FALSE(isSky(upright.At(512, 740)));
    EXPECT_FALSE(isSky(inverted.At(512, 20)));
    EXPECT_TRUE(isSky(inverted.At(512, 740)));
}

TEST(DemoPictures, HaveAContactSheetOfTwentyFrames) {
    const Picture sheet = Load("contact_sheet.png");
    // Four columns of 512-pixel thumbnails, five rows, 8-pixel gaps.
    EXPECT_EQ(sheet.width, 8 + 4 * (512 + 8));
    EXPECT_GT(sheet.height, 5 * 384);
}

// The display was open from the W at 1 s to the click at 35 s, and from the W at 37 s to the
// end at 38 s: 1020 + 31 frames, each of which clipped the horizon once or more. Only a
// frame's first pass has its two ends on the clip window's left and right edges, in either
// order.
TEST(DemoPictures, LogOneDiagnosticRunForEveryFrameDrawn) {
    std::ifstream log(std::string(ORB_DEMO_OUT) + "plugin.log");
    ASSERT_TRUE(log);
    int lines = 0, firstPasses = 0;
    for (std::string line; std::getline(log, line);) {
        ++lines;
        firstPasses += line.rfind("100.00 300.00 ", 0) == 0 || line.rfind("300.00 100.00 ", 0) == 0;
        EXPECT_NE(line.find(" m="), std::string::npos) << line;
    }
    EXPECT_EQ(firstPasses, 1051);
    EXPECT_GE(lines, 1051);
    EXPECT_LE(lines, 3 * 1051);
}

// The first frame after W on the runway, level and standing: the seven getters, every text
// of the display in green, and the hand-back last.
TEST(DemoPictures, ListTheFirstFramesHostCalls) {
    std::ifstream listing(std::string(ORB_DEMO_OUT) + "first_frame_calls.txt");
    ASSERT_TRUE(listing);
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);)
        lines.push_back(line);
    const std::vector<std::string> getters = {
        "GetUserAircraft",      "GetAttitude", "GetOrientation",  "GetAirspeed",
        "GetHeightAboveGround", "GetHeading",  "GetVerticalSpeed"};
    ASSERT_GT(lines.size(), getters.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), getters);
    EXPECT_EQ(lines[7], "DrawText FTASCI10.RAW at (90, 3) in 0x00FF00: \"-90\"");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "DrawText FTTINY7.RAW at (65, 17) in 0x00FF00: \" KTAS\""),
              lines.end());
    EXPECT_EQ(lines.back(), "PresentFrame with key colour 0x000000");
    for (std::size_t i = 7; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("DrawText ", 0), 0u) << lines[i];
}
