// The outside view, filled a span at a time, against each pixel worked out on its own: the
// horizon at every slope, in every quarter of a roll, near and across a pixel's edge.
#include "orbhost/screen/outside_view.h"

#include <gtest/gtest.h>

using namespace orbhost;

namespace {

struct Attitude {
    double pitch, roll;
};

TEST(OutsideView, EveryPixelAsWorkedOutOnItsOwn) {
    const Attitude attitudes[] = {{0.0, 0.0},    {0.0, 90.0},    {0.0, -90.0},  {0.0, 180.0},
                                  {5.0, 20.0},   {-12.5, 33.3},  {29.9, -1e-9}, {-31.0, 0.0},
                                  {45.0, 135.0}, {2.0, 359.999}, {0.04, 0.01},  {-7.0, -170.0}};
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {512, 384}, {333, 201}, {7, 5}, {2, 3}, {1, 1}};
    for (const auto& [width, height] : sizes)
        for (const Attitude& attitude : attitudes) {
            Image screen(width, height);
            DrawOutsideView(screen, attitude.pitch, attitude.roll);
            std::int64_t wrong = 0;
            for (std::int32_t y = 0; y < height; ++y)
                for (std::int32_t x = 0; x < width; ++x)
                    wrong += screen.At(x, y) !=
                             OutsideViewPixel(screen, attitude.pitch, attitude.roll, x, y);
            EXPECT_EQ(wrong, 0) << width << " x " << height << " at pitch " << attitude.pitch
                                << ", roll " << attitude.roll;
        }
}

TEST(OutsideView, SkyAboveGroundBelowWhenLevel) {
    Image screen(64, 48);
    DrawOutsideView(screen, 0.0, 0.0);
    EXPECT_NE(screen.At(10, 0), screen.At(10, 47));
    EXPECT_EQ(screen.At(0, 5), screen.At(63, 5));
    EXPECT_NE(screen.At(0, 23), screen.At(0, 25));
}

} // namespace
