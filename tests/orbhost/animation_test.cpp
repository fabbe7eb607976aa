// Which frames the animation takes, and the region of the screen that it shows.
#include "orbhost/output/animation_recorder.h"
#include "orbhost/screen/animation_crop.h"

#include <gtest/gtest.h>

using namespace orbhost;

TEST(Animation, TakesEveryNthFrameForAboutTheRateAskedButNoneFasterThanBrowsersShow) {
    struct Case {
        double rate;
        int framesPerSecond, step;
    };
    const Case cases[] = {{30, 15, 2},  {30, 30, 1},  {30, 20, 1},  {1, 15, 1},
                          {100, 15, 6}, {240, 50, 5}, {240, 60, 5}, {1000, 50, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(AnimationFrameStep(c.rate, c.framesPerSecond), c.step)
            << c.rate << " at " << c.framesPerSecond;
}

TEST(Animation, ShowsTheRegionAroundAPointAsFarAsTheScreenAllows) {
    // Each pixel of a 10 x 8 screen tells its place: 100 * y + x + 1.
    Image screen(10, 8);
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x)
            screen.At(x, y) = static_cast<host::Pixel>(100 * y + x + 1);
    struct Case {
        std::int64_t centreX, centreY;
        std::int32_t width, height;
        std::int32_t left, top; // the region's top-left corner on the screen
    };
    const Case cases[] = {
        {5, 4, 4, 4, 3, 2},     // inside
        {0, 0, 4, 4, 0, 0},     // moved in at the top-left corner
        {9, 7, 4, 4, 6, 4},     // and at the bottom-right
        {-50, 90, 4, 4, 0, 4},  // a point far off the screen
        {5, 4, 10, 8, 0, 0},    // the whole screen
        {0, 0, 14, 12, -2, -2}, // larger than the screen: centred on it, black beyond
        {9, 4, 12, 4, -1, 2},   // wider only
    };
    for (const Case& c : cases) {
        // Left from a crop elsewhere, a region's old pixels must all be written over.
        Image region(c.width, c.height, 0xABCDEF);
        CropAround(screen, c.centreX, c.centreY, region);
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x) {
                const std::int32_t sx = c.left + x, sy = c.top + y;
                const bool on = sx >= 0 && sx < screen.width && sy >= 0 && sy < screen.height;
                ASSERT_EQ(region.At(x, y), on ? screen.At(sx, sy) : 0u)
                    << "around " << c.centreX << ", " << c.centreY << " at " << x << ", " << y;
            }
    }
}
