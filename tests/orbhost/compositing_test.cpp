/*
 * Checks Composite against a plain pixel-by-pixel model, and the contact sheet's two helpers
 * against answers worked out by hand. The compositing test lays a small frame on a filled screen
 * at a range of places and recomputes what each screen pixel should hold. The sheet tests cover
 * the choice of frame numbers and the shrinking of a picture, both in memory alone.
 */
#include "orbhost/screen/compositing.h"
#include "orbhost/screen/contact_sheet.h"

#include <gtest/gtest.h>

using namespace orbhost;

namespace {

constexpr host::Pixel Key = 0x000000;
constexpr host::Pixel Screen = 0x123456;

// A 4 x 3 frame: key colour but for a few pixels, each of its own colour.
struct SmallFrame {
    std::vector<host::Pixel> pixels = {1,   Key, Key, 2,   //
                                       Key, 3,   Key, Key, //
                                       4,   Key, Key, 5};
    host::Frame frame{pixels.data(), 0, 3, 4};
};

} // namespace

TEST(Compositing, LaysTheFrameAtItsPlaceWithTheKeyColourTransparent) {
    struct Case {
        std::int32_t x, y;
    };
    // Inside, over each edge and wholly off the screen.
    const Case cases[] = {{3, 2},  {-1, 1}, {-3, -2}, {8, 5},         {9, 6},        {-4, 0},
                          {0, -3}, {10, 0}, {0, 7},   {INT32_MIN, 0}, {0, INT32_MAX}};
    for (const Case& c : cases) {
        SmallFrame small;
        Image screen(10, 7, Screen);
        Composite(screen, small.frame, c.x, c.y, Key);
        for (std::int32_t y = 0; y < 7; ++y)
            for (std::int32_t x = 0; x < 10; ++x) {
                // Worked in 64 bits because x - INT32_MIN does not fit in 32: at x = 9 it is
                // 2147483657, ten past INT32_MAX.
                const std::int64_t u = std::int64_t{x} - c.x, v = std::int64_t{y} - c.y;
                host::Pixel expected = Screen;
                if (u >= 0 && u < 4 && v >= 0 && v < 3 && small.pixels[v * 4 + u] != Key)
                    expected = small.pixels[v * 4 + u];
                EXPECT_EQ(screen.At(x, y), expected)
                    << c.x << ", " << c.y << " at " << x << ", " << y;
            }
    }
}

TEST(ContactSheet, PicksFramesEvenlyFromFirstToLast) {
    // 1140 is the last frame's number, so twenty picks make 19 steps of 1140 / 19 = 60.
    const std::vector<std::int64_t> twenty = SheetFrameNumbers(1140, 20);
    ASSERT_EQ(twenty.size(), 20u);
    for (std::size_t k = 0; k < twenty.size(); ++k)
        EXPECT_EQ(twenty[k], static_cast<std::int64_t>(60 * k));
    EXPECT_EQ(SheetFrameNumbers(3, 20), (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(SheetFrameNumbers(0, 5), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(SheetFrameNumbers(100, 1), (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(SheetFrameNumbers(100, 0).empty());
}

TEST(ContactSheet, ThumbnailsAverageThePixelsTheyCover) {
    Image picture(4, 2);
    picture.pixels = {0x000000, 0x0000FF, 0x00FF00, 0x00FF00, //
                      0xFF0000, 0xFF00FF, 0x00FF00, 0x00FF00};
    const Image thumbnail = Thumbnail(picture, 2);
    ASSERT_EQ(thumbnail.width, 2);
    ASSERT_EQ(thumbnail.height, 1);
    // Red and blue each sum to 510 over the left four pixels, and 127.5 is cut to 127, or 0x7F.
    EXPECT_EQ(thumbnail.At(0, 0), 0x7F007Fu);
    EXPECT_EQ(thumbnail.At(1, 0), 0x00FF00u);
}
