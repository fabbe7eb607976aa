// A frame's pixels as the frame file stores them: runs of one colour, and back.
#include "formats/frame_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fs = orbhost::frame_stream;

namespace {

std::vector<std::uint32_t> Repeated(std::uint32_t colour, std::size_t count) {
    return std::vector<std::uint32_t>(count, colour);
}

std::vector<std::uint32_t> Joined(std::vector<std::uint32_t> first,
                                  const std::vector<std::uint32_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The expected output of UnpackRuns: red, green and blue bytes for each pixel. The casts drop the
// top byte, so 0xFF112233 gives 0x11, 0x22, 0x33.
std::vector<unsigned char> RgbOf(const std::vector<std::uint32_t>& pixels) {
    std::vector<unsigned char> rgb;
    for (const std::uint32_t pixel : pixels)
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                    static_cast<unsigned char>(pixel)});
    return rgb;
}

} // namespace

// A run's length is stored as count minus one: in one byte up to 0x7F, otherwise in two, high byte
// first with its top bit set. For 300 pixels, 299 is 0x012B, which becomes 0x81, 0x2B. The three
// colour bytes follow.
TEST(FrameRuns, StoreEachRunAsItsLengthAndColourAndUnpackToThePixels) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> pixels;
        std::vector<unsigned char> runs; // worked out from the format by hand
    };
    const Case cases[] = {
        {"one pixel", {0x112233}, {0x00, 0x11, 0x22, 0x33}},
        {"two colours in turn",
         {0x010203, 0x040506, 0x010203},
         {0x00, 1, 2, 3, 0x00, 4, 5, 6, 0x00, 1, 2, 3}},
        {"the top byte is no colour's",
         {0xFF112233, 0x00112233, 0x7F112233},
         {0x02, 0x11, 0x22, 0x33}},
        {"the longest run of one byte", Repeated(0xA0B0C0, 128), {0x7F, 0xA0, 0xB0, 0xC0}},
        {"the shortest run of two", Repeated(0xA0B0C0, 129), {0x80, 0x80, 0xA0, 0xB0, 0xC0}},
        {"a run of 300", Repeated(0x0000FF, 300), {0x81, 0x2B, 0x00, 0x00, 0xFF}},
        {"the longest run", Repeated(0xFFFFFF, 32768), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"one longer than that is two",
         Repeated(0xFFFFFF, 32769),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}},
        {"a long run then a short one",
         Joined(Repeated(0x102030, 200), Repeated(0x405060, 3)),
         {0x80, 0xC7, 0x10, 0x20, 0x30, 0x02, 0x40, 0x50, 0x60}},
    };
    // Shared by all cases, so PackRuns has to replace what the previous case left rather than
    // append to it.
    std::vector<unsigned char> runs;
    for (const Case& c : cases) {
        fs::PackRuns(c.pixels.data(), c.pixels.size(), runs);
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_LE(runs.size(), fs::LargestRunBytes(c.pixels.size())) << c.what;
        // None of the colours above contains 0x55, so a byte that UnpackRuns fails to write shows
        // up in the comparison.
        std::vector<unsigned char> rgb(3 * c.pixels.size(), 0x55);
        EXPECT_TRUE(fs::UnpackRuns(runs.data(), runs.size(), c.pixels.size(), rgb.data()))
            << c.what;
        EXPECT_EQ(rgb, RgbOf(c.pixels)) << c.what;
    }
}

// Damaged runs are refused without a byte written beyond the frame's pixels.
TEST(FrameRuns, ThatDoNotAddUpToTheFrameAreRefused) {
    struct Case {
        const char* what;
        std::vector<unsigned char> runs;
    };
    // Each case is measured against a frame of four pixels. A length byte of 0x02 means three
    // pixels, one too few, and 0x04 means five. 0x03 fills the frame exactly, so the run after it
    // is left over. 0x80 needs a second length byte, and the last case lacks its blue byte.
    const Case cases[] = {
        {"none", {}},
        {"too few pixels", {0x02, 1, 2, 3}},
        {"a run past the end", {0x04, 1, 2, 3}},
        {"a run after the last pixel", {0x03, 1, 2, 3, 0x00, 4, 5, 6}},
        {"a length cut short", {0x02, 1, 2, 3, 0x80}},
        {"a colour cut short", {0x03, 1, 2}},
    };
    constexpr std::size_t Pixels = 4;
    for (const Case& c : cases) {
        // Room for one pixel more than the frame. A five-pixel run written out in full would reach
        // these three extra bytes and turn the last from 0x55 into 3.
        std::vector<unsigned char> rgb(3 * Pixels + 3, 0x55);
        EXPECT_FALSE(fs::UnpackRuns(c.runs.data(), c.runs.size(), Pixels, rgb.data())) << c.what;
        EXPECT_EQ(rgb.back(), 0x55) << c.what;
    }
}
