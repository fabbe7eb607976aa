// The GIF maker on small frame files: what the GIF shows frame by frame, its timing, its
// palette, and that a frame file that is not whole makes no GIF.
#include "animation_maker.h"
#include "colour_runs.h"
#include "frame_change.h"
#include "frame_file_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace gifmaker;
using namespace gifmaker::testing;

namespace {

constexpr std::uint32_t Width = 48, Height = 32;
constexpr std::uint32_t Green = 0x00FF00;
// Frames a fifteenth of a second apart, in microseconds.
constexpr std::uint64_t Fifteenth = 66'667;

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// A sky that darkens upwards one step a row, as the host's outside view does, shifted
// down by shift rows.
Picture Sky(int shift = 0) {
    Picture sky{Width, Height, {}};
    for (std::uint32_t y = 0; y < Height; ++y) {
        const int step = static_cast<int>(Height - y) - shift;
        for (std::uint32_t x = 0; x < Width; ++x)
            sky.pixels.push_back(Rgb(170 - step, 200 - step, 230 - step / 2));
    }
    return sky;
}

Picture WithSquare(Picture picture, std::uint32_t left, std::uint32_t top) {
    for (std::uint32_t y = top; y < top + 3; ++y)
        for (std::uint32_t x = left; x < left + 4; ++x)
            picture.pixels[y * picture.width + x] = Green;
    return picture;
}

int ChannelError(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                         static_cast<int>(b >> shift & 0xFF)));
    return worst;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The temporary files beside path: its name followed by ".PID-N.part".
std::vector<std::string> PartsBeside(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string start = file.filename().string() + ".";
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(start) && name.ends_with(".part"))
            parts.push_back(name);
    }
    return parts;
}

host::Result<AnimationMade> Make(const std::vector<TimedPicture>& frames, std::uint64_t endTime,
                                 const std::string& gif) {
    const std::string input = TestPath("animation.frames");
    WriteFile(input, FrameFile(frames, endTime));
    return MakeAnimation(input, gif);
}

} // namespace

TEST(AnimationMaker, ShowsEachFrameAsItsChangeOnTheOneBeforeWithTheRunsTiming) {
    // A repeated frame, a moving square, a shifted sky.
    const std::vector<TimedPicture> frames = {
        {Sky(), 0},
        {Sky(), Fifteenth},
        {WithSquare(Sky(), 10, 5), 2 * Fifteenth},
        {WithSquare(Sky(), 30, 20), 3 * Fifteenth},
        {Sky(1), 4 * Fifteenth},
    };
    const std::string path = TestPath("animation.gif");
    const host::Result<AnimationMade> made = Make(frames, 5 * Fifteenth, path);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made->framesRead, 5u);
    EXPECT_EQ(made->framesWritten, 4u);
    EXPECT_EQ(made->duration, 5 * Fifteenth);
    EXPECT_EQ(made->bytes, std::filesystem::file_size(path));
    EXPECT_EQ(PartsBeside(path), std::vector<std::string>{});

    const GifRead gif = ReadGif(path);
    ASSERT_EQ(gif.error, "");
    EXPECT_TRUE(gif.loops);
    ASSERT_EQ(gif.frames.size(), 4u);
    struct Expected {
        std::size_t source;
        int left, top, width, height, delay;
    };
    // The repeated frame lengthens the first; delays follow the run's clock in hundredths
    // (0, 13, 20, 27, 33), so a fifteenth shows as 7, 7, then 6.
    const Expected expected[] = {
        {0, 0, 0, 48, 32, 13}, {2, 10, 5, 4, 3, 7}, {3, 10, 5, 24, 18, 7}, {4, 0, 0, 48, 32, 6}};
    for (std::size_t i = 0; i < 4; ++i) {
        const ShownFrame& shown = gif.frames[i];
        const Expected& e = expected[i];
        EXPECT_EQ(shown.left, e.left) << i;
        EXPECT_EQ(shown.top, e.top) << i;
        EXPECT_EQ(shown.width, e.width) << i;
        EXPECT_EQ(shown.height, e.height) << i;
        EXPECT_EQ(shown.delay, e.delay) << i;
        // Fewer colours than a palette holds: every pixel as it was.
        EXPECT_EQ(shown.picture.pixels, frames[e.source].picture.pixels) << i;
    }
}

TEST(AnimationMaker, MapsEveryPixelToTheNearestColourOfOnePaletteWithoutBanding) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::uint32_t (*colour)(std::uint32_t x, std::uint32_t y);
        int worstError; // per channel
    };
    const Case cases[] = {
        // 300 shades of one sky, more than a palette holds: neighbours stay neighbours.
        {"gradient", 300, 4,
         [](std::uint32_t x, std::uint32_t) {
             return Rgb(static_cast<int>(40 + x * 130 / 299), static_cast<int>(90 + x * 110 / 299),
                        static_cast<int>(170 + x * 60 / 299));
         },
         2},
        // 4096 colours spread over a plane.
        {"plane", 64, 64,
         [](std::uint32_t x, std::uint32_t y) {
             return Rgb(static_cast<int>(x * 4), static_cast<int>(y * 4), 128);
         },
         24},
    };
    for (const Case& c : cases) {
        Picture picture{c.width, c.height, {}};
        for (std::uint32_t y = 0; y < c.height; ++y)
            for (std::uint32_t x = 0; x < c.width; ++x)
                picture.pixels.push_back(c.colour(x, y));
        const std::string path = TestPath(std::string(c.name) + ".gif");
        const host::Result<AnimationMade> made = Make({{picture, 0}}, Fifteenth, path);
        ASSERT_TRUE(made) << c.name << ": " << made.error();
        EXPECT_LE(made->colours, 255u) << c.name;
        const GifRead gif = ReadGif(path);
        ASSERT_EQ(gif.frames.size(), 1u) << c.name;
        const std::vector<std::uint32_t> palette(gif.colourMap.begin(),
                                                 gif.colourMap.begin() +
                                                     static_cast<std::ptrdiff_t>(made->colours));
        int worst = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t source = picture.pixels[i], shown = gif.frames[0].picture.pixels[i];
            int nearest = Distance(source, palette[0]);
            for (const std::uint32_t entry : palette)
                nearest = std::min(nearest, Distance(source, entry));
            ASSERT_EQ(Distance(source, shown), nearest) << c.name << " pixel " << i;
            worst = std::max(worst, ChannelError(source, shown));
        }
        EXPECT_LE(worst, c.worstError) << c.name;
    }
}

// The frames kept from the first pass and the frames read again give the same GIF, byte
// for byte; a bound too small for the first frame reads them all again.
TEST(AnimationMaker, FramesKeptOrReadAgainMakeTheSameGif) {
    Picture plane{Width, Height, {}};
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x)
            plane.pixels.push_back(Rgb(static_cast<int>(x * 5), static_cast<int>(y * 7), 60));
    const std::vector<TimedPicture> frames = {{Sky(), 0},
                                              {WithSquare(Sky(), 10, 5), Fifteenth},
                                              {plane, 2 * Fifteenth},
                                              {Sky(2), 3 * Fifteenth}};
    const std::string input = TestPath("animation.frames");
    WriteFile(input, FrameFile(frames, 4 * Fifteenth));
    const host::Result<AnimationMade> kept = MakeAnimation(input, TestPath("kept.gif"));
    const host::Result<AnimationMade> again = MakeAnimation(input, TestPath("again.gif"), {}, 0);
    ASSERT_TRUE(kept) << kept.error();
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(kept->framesWritten, 4u);
    EXPECT_EQ(ReadFile(TestPath("kept.gif")), ReadFile(TestPath("again.gif")));
}

// Runs longer than a run's length holds, single pixels and a last pixel of its own.
TEST(ColourRuns, MapToThePixelsThePaletteGivesEachPixel) {
    std::vector<unsigned char> rgb;
    const auto add = [&rgb](int count, unsigned char r, unsigned char g, unsigned char b) {
        for (int i = 0; i < count; ++i)
            rgb.insert(rgb.end(), {r, g, b});
    };
    add(600, 10, 20, 30);
    for (int i = 0; i < 5; ++i) {
        add(1, 200, 0, 0);
        add(1, 0, 200, 0);
    }
    add(256, 0, 0, 200);
    add(1, 10, 20, 30);
    PaletteMap map({Colour{10, 20, 30}, Colour{200, 0, 0}, Colour{0, 200, 0}, Colour{0, 0, 200}});
    const std::vector<unsigned char> runs = RunsOf(rgb);
    EXPECT_EQ(runs.size(), 4u * (3 + 10 + 1 + 1));
    EXPECT_EQ(MapRuns(map, runs, rgb.size() / 3), MapFrame(map, rgb));
}

TEST(AnimationMaker, AFrameTooShortForABrowserGivesWayToTheNext) {
    // A hundredth of a second apart; browsers keep no delay below two.
    const std::vector<TimedPicture> frames = {
        {Sky(0), 0}, {Sky(1), 10'000}, {Sky(2), 20'000}, {Sky(3), 30'000}};
    const std::string path = TestPath("animation.gif");
    const host::Result<AnimationMade> made = Make(frames, 40'000, path);
    ASSERT_TRUE(made) << made.error();
    const GifRead gif = ReadGif(path);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[0].picture.pixels, frames[1].picture.pixels);
    EXPECT_EQ(gif.frames[0].delay, 2);
    EXPECT_EQ(gif.frames[1].picture.pixels, frames[3].picture.pixels);
    EXPECT_EQ(gif.frames[1].delay, 2);
}

TEST(AnimationMaker, AFrameFileThatIsNotWholeLeavesTheGifAsItWas) {
    const std::string whole = FrameFile({{Sky(), 0}, {Sky(1), Fifteenth}}, 2 * Fifteenth);
    std::string miscounted = whole;
    miscounted[miscounted.size() - 4] = 3; // the end record's frame count
    // Frames of a row fewer, and a row more, than the header says.
    const std::string shortFrame = FrameFile(
        {{Picture{Width, Height, std::vector<std::uint32_t>(Width * (Height - 1))}, 0}}, Fifteenth);
    const std::string longFrame = FrameFile(
        {{Picture{Width, Height, std::vector<std::uint32_t>(Width * (Height + 1))}, 0}}, Fifteenth);
    std::string badVersion = whole;
    badVersion[4] = 9;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "not a frame file"},
        {"not ours", "GIF89a and more", "not a frame file"},
        {"another version", badVersion, "version 9"},
        {"no end record", whole.substr(0, whole.size() - 16), "without its end record"},
        {"cut inside a frame", whole.substr(0, whole.size() / 2 + 10), "inside a frame"},
        {"cut inside the end", whole.substr(0, whole.size() - 3), "inside its end record"},
        {"bytes after the end", whole + "x", "bytes follow the end record"},
        {"end count wrong", miscounted, "counts 3 frames"},
        {"pixels too few", shortFrame, "do not unpack"},
        {"pixels too many", longFrame, "do not unpack"},
        {"time going back", FrameFile({{Sky(), Fifteenth}, {Sky(1), Fifteenth}}, 3 * Fifteenth),
         "not after the one before"},
        {"end before the last frame", FrameFile({{Sky(), Fifteenth}}, Fifteenth),
         "end time is not after"},
        {"no frames", FrameFile({}, Fifteenth), "no frames"},
        {"too wide", FrameFile({{Picture{5000, 1, std::vector<std::uint32_t>(5000)}, 0}}, 1),
         "each side must be 1 to 4096"},
        // Times near 2^64 would wrap as they are rounded to hundredths.
        {"a frame's time near 2^64",
         FrameFile({{Sky(), ~std::uint64_t{0} - 100}}, ~std::uint64_t{0}),
         "a frame's time 18446744073709551515 us is beyond"},
        {"the end near 2^64", FrameFile({{Sky(), 0}}, ~std::uint64_t{0} - 2000),
         "the end's time 18446744073709549615 us is beyond"},
    };
    for (const Case& c : cases) {
        const std::string input = TestPath("animation.frames");
        const std::string gif = TestPath("animation.gif");
        WriteFile(input, c.bytes);
        WriteFile(gif, "the GIF of before");
        const host::Result<AnimationMade> made = MakeAnimation(input, gif);
        ASSERT_FALSE(made) << c.name;
        EXPECT_NE(made.error().find(c.says), std::string::npos) << c.name << ": " << made.error();
        EXPECT_EQ(ReadFile(gif), "the GIF of before") << c.name;
        EXPECT_EQ(PartsBeside(gif), std::vector<std::string>{}) << c.name;
    }
    // Sanity of the fixture: the whole file does make a GIF.
    WriteFile(TestPath("whole.frames"), whole);
    const host::Result<AnimationMade> madeWhole =
        MakeAnimation(TestPath("whole.frames"), TestPath("whole.gif"));
    EXPECT_TRUE(madeWhole) << madeWhole.error();
}

TEST(FrameChange, IsTheSmallestRectangleOfTheChangedPixels) {
    const std::uint32_t width = 5, height = 4;
    const std::vector<std::uint8_t> shown(width * height, 1);
    struct Case {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
        Rect rect;
        bool seeThrough; // unchanged pixels left see-through
    };
    const Case cases[] = {
        {{}, Rect{}, false},
        {{{0, 0}}, Rect{0, 0, 1, 1}, false},
        {{{4, 3}}, Rect{4, 3, 1, 1}, false},
        {{{3, 0}, {1, 2}}, Rect{1, 0, 3, 3}, true},
        {{{0, 3}, {4, 0}}, Rect{0, 0, 5, 4}, true},
        // One in four unchanged: too few to be worth leaving out.
        {{{0, 0}, {1, 0}, {0, 1}}, Rect{0, 0, 2, 2}, false},
        {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 2}}, Rect{0, 0, 3, 3}, true}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> next = shown;
        for (const auto& [x, y] : c.changed)
            next[y * width + x] = 7;
        const Rect rect = ChangedRect(shown, next, width, height);
        EXPECT_EQ(rect, c.rect);
        if (rect.empty())
            continue;
        const std::vector<std::uint8_t> pixels = ChangedPixels(shown, next, width, rect, 9);
        ASSERT_EQ(pixels.size(), std::size_t{rect.width} * rect.height);
        const std::size_t changed = std::count(pixels.begin(), pixels.end(), 7);
        EXPECT_EQ(changed, c.changed.size());
        EXPECT_EQ(changed + std::count(pixels.begin(), pixels.end(), c.seeThrough ? 9 : 1),
                  pixels.size());
    }
}

TEST(AnimationMaker, NeverWritesOverItsFrameFileNorThroughALink) {
    const std::string frames = FrameFile({{Sky(), 0}, {Sky(1), Fifteenth}}, 2 * Fifteenth);
    const std::string input = TestPath("in.frames");
    const std::string folder = std::filesystem::path(input).parent_path().string();
    WriteFile(input, frames);
    std::filesystem::create_hard_link(input, TestPath("hard.gif"));
    std::filesystem::create_symlink(input, TestPath("soft.gif"));
    // The same file by its name, by another spelling of it, by a hard and a symbolic link.
    for (const std::string& gif :
         {input, folder + "/./in.frames", TestPath("hard.gif"), TestPath("soft.gif")}) {
        const host::Result<AnimationMade> made = MakeAnimation(input, gif);
        ASSERT_FALSE(made) << gif;
        EXPECT_NE(made.error().find("would replace the frame file"), std::string::npos)
            << gif << ": " << made.error();
        EXPECT_EQ(ReadFile(input), frames) << gif;
    }

    // A link where the temporary file goes is not followed, nor is a file of that name
    // taken over or removed: the GIF is written under a name of its own. The names this
    // process would try first are taken, every other one by a link.
    const std::string gif = TestPath("out.gif");
    WriteFile(TestPath("elsewhere"), "not the GIF's");
    std::vector<std::string> taken;
    for (int n = 0; n < 90; ++n) {
        taken.push_back("out.gif." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part");
        if (n % 2 == 0)
            std::filesystem::create_symlink(TestPath("elsewhere"), TestPath(taken.back()));
        else
            WriteFile(TestPath(taken.back()), "the user's own");
    }
    const host::Result<AnimationMade> made = MakeAnimation(input, gif);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(ReadGif(gif).frames.size(), 2u);
    EXPECT_EQ(ReadFile(TestPath("elsewhere")), "not the GIF's");
    for (std::size_t n = 0; n < taken.size(); ++n) {
        if (n % 2 == 0)
            EXPECT_TRUE(std::filesystem::is_symlink(TestPath(taken[n]))) << taken[n];
        else
            EXPECT_EQ(ReadFile(TestPath(taken[n])), "the user's own") << taken[n];
    }
    std::vector<std::string> parts = PartsBeside(gif);
    std::sort(parts.begin(), parts.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(parts, taken);
}
