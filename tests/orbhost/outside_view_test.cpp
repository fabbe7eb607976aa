// The outside view, drawn from its table of colour steps, against each pixel worked out on
// its own: the horizon at every slope, in every quarter of a roll, near and across a
// pixel's edge, on screens whose heights give the steps different places.
#include "orbhost/screen/outside_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>

using namespace orbhost;

namespace {

struct Attitude {
    double pitch, roll;
};

std::int64_t PixelsUnlikeTheFormula(const Image& screen, const Attitude& attitude) {
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x)
            wrong +=
                screen.At(x, y) != OutsideViewPixel(screen, attitude.pitch, attitude.roll, x, y);
    return wrong;
}

TEST(OutsideView, EveryPixelAsWorkedOutOnItsOwn) {
    const Attitude attitudes[] = {{0.0, 0.0},     {0.0, 90.0},    {0.0, -90.0},     {0.0, 180.0},
                                  {5.0, 20.0},    {-12.5, 33.3},  {29.9, -1e-9},    {-31.0, 0.0},
                                  {45.0, 135.0},  {2.0, 359.999}, {0.04, 0.01},     {-7.0, -170.0},
                                  {3.0, 60.0},    {-3.0, -60.0},  {1e-300, 1e-300}, {80.0, 89.999},
                                  {-200.0, 45.0}, {1e6, -30.0},   {0.5, 0.5},       {10.0, 270.0}};
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {1024, 768}, {512, 384}, {333, 201}, {640, 479}, {7, 5}, {2, 3}, {1, 1}, {3, 1}};
    for (const auto& [width, height] : sizes)
        for (const Attitude& attitude : attitudes) {
            Image screen(width, height);
            DrawOutsideView(screen, attitude.pitch, attitude.roll);
            EXPECT_EQ(PixelsUnlikeTheFormula(screen, attitude), 0)
                << width << " x " << height << " at pitch " << attitude.pitch << ", roll "
                << attitude.roll;
        }
}

TEST(OutsideView, AttitudesThatAreNotNumbersGiveTheFormulasPixels) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Attitude attitude :
         {Attitude{nan, 10.0}, Attitude{5.0, nan}, Attitude{infinity, 0.0},
          Attitude{-infinity, 30.0}, Attitude{0.0, infinity}}) {
        Image screen(40, 30);
        DrawOutsideView(screen, attitude.pitch, attitude.roll);
        EXPECT_EQ(PixelsUnlikeTheFormula(screen, attitude), 0)
            << "pitch " << attitude.pitch << ", roll " << attitude.roll;
    }
}

// One table serves every drawing on screens of its height, in any order of attitudes, and
// a region leaves the rest of the screen as it was.
TEST(OutsideView, ARegionIsDrawnAsTheWholeScreenWouldBeAndNothingElse) {
    const OutsideView view(300);
    constexpr host::Pixel Untouched = 0xFF00FF;
    const ScreenRegion regions[] = {{10, 20, 150, 90},
                                    {-30, -40, 100, 100},
                                    {350, 250, 100, 100},
                                    {0, 0, 400, 300},
                                    {500, 10, 5, 5}};
    for (const Attitude attitude : {Attitude{8.0, 60.0}, Attitude{-4.0, -135.0}})
        for (const ScreenRegion& region : regions) {
            Image whole(400, 300), part(400, 300, Untouched);
            DrawOutsideView(whole, attitude.pitch, attitude.roll);
            view.Draw(part, attitude.pitch, attitude.roll, region);
            const ScreenRegion drawn = OnScreen(region, part);
            std::int64_t wrong = 0;
            for (std::int32_t y = 0; y < part.height; ++y)
                for (std::int32_t x = 0; x < part.width; ++x) {
                    const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                        y < drawn.y + drawn.height;
                    wrong += part.At(x, y) != (inside ? whole.At(x, y) : Untouched);
                }
            EXPECT_EQ(wrong, 0) << "region at " << region.x << ", " << region.y << ", roll "
                                << attitude.roll;
        }
}

// A row is painted in runs between where its steps begin: a run that ends a column early or
// late, a step skipped where the distances leap, a row whose distances fall or never change
// would each show as pixels unlike the formula's. Attitudes near the turns of the view
// (level, vertical, inverted, pitch at a right angle) and at random, on screens of random
// and of tiny sizes, in random regions, one table serving every attitude of its height.
TEST(OutsideView, RowsInRunsGiveTheFormulasPixelsAtAnyAttitudeSizeAndRegion) {
    std::mt19937 random(20240611);
    const auto number = [&](double low, double high) {
        return low + (high - low) * (random() / 4294967296.0);
    };
    const auto whole = [&](std::int32_t low, std::int32_t high) {
        return low +
               static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    const double turns[] = {0.0, 90.0, -90.0, 180.0, -180.0, 270.0, 45.0, 360.0};
    const auto turn = [&] { return turns[random() % std::size(turns)]; };
    // A hair off a turn, a row's distances barely change, by a few of their last bits, so
    // that where a run ends is not where the line of them says.
    const auto hair = [&] { return (random() % 2 ? 1 : -1) * std::pow(10.0, number(-16, -5)); };
    const auto roll = [&] {
        switch (random() % 4) {
        case 0:
            return number(-400.0, 400.0);
        case 1:
            return turn();
        case 2:
            return turn() + hair();
        default:
            return std::round(number(-400.0, 400.0));
        }
    };
    // The horizon through a pixel's centre or edge or a quarter of the way, or anywhere.
    const auto pitch = [&](std::int32_t height) {
        switch (random() % 4) {
        case 0:
            return number(-100.0, 100.0);
        case 1:
            return turn();
        case 2:
            return whole(-4 * height, 4 * height) * 15.0 / height;
        default:
            return std::round(number(-100.0, 100.0));
        }
    };
    const std::pair<std::int32_t, std::int32_t> tiny[] = {{1, 1},  {1, 2}, {2, 1}, {1, 97},
                                                          {97, 1}, {2, 2}, {3, 3}};
    for (int screenCase = 0; screenCase < 100; ++screenCase) {
        const auto [width, height] = screenCase < static_cast<int>(std::size(tiny))
                                         ? tiny[screenCase]
                                         : std::pair{whole(1, 257), whole(1, 161)};
        const OutsideView view(height);
        constexpr host::Pixel Untouched = 0xFF00FF;
        for (int attitudeCase = 0; attitudeCase < 10; ++attitudeCase) {
            const Attitude attitude{pitch(height), roll()};
            // The first drawing of a screen covers it all, the others a region that may
            // stick out of it.
            const ScreenRegion region =
                attitudeCase == 0 ? WholeScreen(Image(width, height))
                                  : ScreenRegion{whole(-5, width), whole(-5, height),
                                                 whole(0, width + 5), whole(0, height + 5)};
            Image screen(width, height, Untouched);
            view.Draw(screen, attitude.pitch, attitude.roll, region);
            const ScreenRegion drawn = OnScreen(region, screen);
            std::int64_t wrong = 0;
            std::ostringstream first;
            for (std::int32_t y = 0; y < height; ++y)
                for (std::int32_t x = 0; x < width; ++x) {
                    const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                        y < drawn.y + drawn.height;
                    const host::Pixel expected =
                        inside ? OutsideViewPixel(screen, attitude.pitch, attitude.roll, x, y)
                               : Untouched;
                    if (screen.At(x, y) != expected && wrong++ == 0)
                        first << " first at " << x << ", " << y;
                }
            EXPECT_EQ(wrong, 0) << std::setprecision(17) << width << " x " << height << " at pitch "
                                << attitude.pitch << ", roll " << attitude.roll << ", region "
                                << region.x << ", " << region.y << ", " << region.width << " x "
                                << region.height << first.str();
        }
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
