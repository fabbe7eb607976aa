// The outside view kept from frame to frame: whatever the order of attitudes, parts and
// screens, every drawing gives the pixels worked out on its own, not those of a drawing
// before it, and leaves the rest of the screen alone.
#include "orbhost/screen/kept_outside_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

using namespace orbhost;

namespace {

struct Step {
    double pitch, roll;
    std::int32_t width;
    ScreenRegion region;
};

constexpr std::int32_t Height = 90;
constexpr ScreenRegion Whole{0, 0, 120, Height};

// The pixels of the screen unlike the formula's inside the part drawn, or unlike what the
// screen held before outside it.
std::int64_t WrongPixels(const Image& screen, const Step& step, host::Pixel before) {
    const ScreenRegion drawn = OnScreen(step.region, screen);
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x) {
            const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                y < drawn.y + drawn.height;
            wrong += screen.At(x, y) !=
                     (inside ? OutsideViewPixel(screen, step.pitch, step.roll, x, y) : before);
        }
    return wrong;
}

TEST(KeptOutsideView, EachDrawingGivesItsOwnAttitudesPixelsWhateverCameBefore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<Step>> flights = {
        // A bank held, then eased by a little, then held again.
        {{3, 60, 120, Whole},
         {3, 60, 120, Whole},
         {3, 60, 120, Whole},
         {3, 60.5, 120, Whole},
         {3, 60.5, 120, Whole},
         {3, 60.5, 120, Whole}},
        // The nose alone moves, and back to a view kept before.
        {{5, 20, 120, Whole},
         {5, 20, 120, Whole},
         {6, 20, 120, Whole},
         {5, 20, 120, Whole},
         {5, 20, 120, Whole}},
        // Only a small part is kept, then a larger part and one beside it are asked for.
        {{2, 30, 120, {10, 10, 20, 20}},
         {2, 30, 120, {10, 10, 20, 20}},
         {2, 30, 120, {12, 12, 10, 10}},
         {2, 30, 120, {0, 0, 60, 60}},
         {2, 30, 120, {40, 40, 30, 30}},
         {2, 30, 120, Whole},
         {2, 30, 120, Whole},
         {2, 30, 120, {-10, 50, 200, 100}}},
        // The screen widens and narrows at one height: the horizon's centre moves with it.
        {{1, 45, 120, Whole},
         {1, 45, 120, Whole},
         {1, 45, 150, {0, 0, 150, Height}},
         {1, 45, 150, {0, 0, 150, Height}},
         {1, 45, 150, {0, 0, 150, Height}},
         {1, 45, 120, Whole}},
        // Level and inverted, both zeros of the roll, and an angle that is not a number.
        {{0, 0, 120, Whole},
         {0, 0, 120, Whole},
         {0, -0.0, 120, Whole},
         {0, 180, 120, Whole},
         {0, 180, 120, Whole},
         {nan, 10, 120, Whole},
         {nan, 10, 120, Whole},
         {nan, 10, 120, Whole},
         {0, 0, 120, Whole}},
    };
    for (std::size_t flight = 0; flight < flights.size(); ++flight) {
        KeptOutsideView view(Height);
        for (std::size_t i = 0; i < flights[flight].size(); ++i) {
            const Step& step = flights[flight][i];
            // What the frames laid over the view left there last time, a colour the view
            // never has, changing so that a part not drawn is seen.
            const host::Pixel before = 0xFF0000 | static_cast<host::Pixel>(i);
            Image screen(step.width, Height, before);
            view.Draw(screen, step.pitch, step.roll, step.region);
            EXPECT_EQ(WrongPixels(screen, step, before), 0)
                << "flight " << flight << ", drawing " << i << ": pitch " << step.pitch << ", roll "
                << step.roll << ", width " << step.width;
        }
    }
}

// One screen drawn on again and again, as the host does, frames laid over it between the
// drawings: every drawing gives the formula's pixels in its part, whether the frames moved,
// the attitude changed or the part did, and leaves the rest as the screen had it.
TEST(KeptOutsideView, DrawnAgainOverFramesLaidOnTheScreenGivesTheFormulasPixels) {
    struct Again {
        double pitch, roll;
        ScreenRegion region;
        std::vector<ScreenRegion> frames; // laid over the screen after the drawing
    };
    const std::vector<std::vector<Again>> flights = {
        // A held bank, a frame moving over it, then two far apart, one half off the screen.
        {{3, 60, Whole, {{10, 10, 30, 20}}},
         {3, 60, Whole, {{12, 11, 30, 20}}},
         {3, 60, Whole, {{80, 60, 30, 20}}},
         {3, 60, Whole, {{0, 0, 5, 5}, {100, 70, 20, 20}}},
         {3, 60, Whole, {{-20, -20, 40, 40}, {110, 80, 1 << 30, 1 << 30}}},
         {3, 60, Whole, {}},
         {3, 60, Whole, {}}},
        // The roll eases under a frame, then holds again.
        {{3, 60, Whole, {{10, 10, 30, 20}}},
         {3, 60, Whole, {{10, 10, 30, 20}}},
         {3, 61, Whole, {{10, 10, 30, 20}}},
         {3, 61, Whole, {{40, 50, 30, 20}}},
         {3, 61, Whole, {{40, 50, 30, 20}}},
         {3, 60, Whole, {}}},
        // The part drawn changes while the attitude holds.
        {{2, 30, Whole, {{10, 10, 30, 20}}},
         {2, 30, Whole, {{10, 10, 30, 20}}},
         {2, 30, {20, 20, 50, 40}, {{30, 30, 10, 10}}},
         {2, 30, {20, 20, 50, 40}, {{60, 50, 40, 30}}},
         {2, 30, Whole, {{5, 5, 10, 10}}},
         {2, 30, Whole, {}}},
    };
    for (std::size_t flight = 0; flight < flights.size(); ++flight) {
        KeptOutsideView view(Height);
        Image screen(120, Height, 0xFF8000);
        for (std::size_t i = 0; i < flights[flight].size(); ++i) {
            const Again& step = flights[flight][i];
            const Image before = screen;
            if (i == 0)
                view.Draw(screen, step.pitch, step.roll, step.region);
            else
                view.DrawAgain(screen, step.pitch, step.roll, step.region);
            const ScreenRegion drawn = OnScreen(step.region, screen);
            std::int64_t wrong = 0;
            for (std::int32_t y = 0; y < Height; ++y)
                for (std::int32_t x = 0; x < screen.width; ++x) {
                    const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                        y < drawn.y + drawn.height;
                    wrong += screen.At(x, y) !=
                             (inside ? OutsideViewPixel(screen, step.pitch, step.roll, x, y)
                                     : before.At(x, y));
                }
            EXPECT_EQ(wrong, 0) << "flight " << flight << ", drawing " << i;
            for (const ScreenRegion& frame : step.frames) {
                const ScreenRegion laid = OnScreen(frame, screen);
                for (std::int32_t y = laid.y; y < laid.y + laid.height; ++y)
                    for (std::int32_t x = laid.x; x < laid.x + laid.width; ++x)
                        screen.At(x, y) = 0xFF0000 | static_cast<host::Pixel>(i);
                view.Overdrawn(screen, frame);
            }
        }
    }
}

// A screen of another height is not the view's, as with the view painted each time.
TEST(KeptOutsideView, AScreenOfAnotherHeightIsLeftAlone) {
    KeptOutsideView view(Height);
    Image kept(120, Height);
    view.Draw(kept, 3, 60, Whole);
    view.Draw(kept, 3, 60, Whole);
    constexpr host::Pixel Untouched = 0xFF00FF;
    Image other(120, Height + 1, Untouched);
    view.Draw(other, 3, 60, WholeScreen(other));
    EXPECT_EQ(std::count(other.pixels.begin(), other.pixels.end(), Untouched),
              static_cast<std::ptrdiff_t>(other.pixels.size()));
}

} // namespace
