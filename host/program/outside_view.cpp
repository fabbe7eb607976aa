#include "host/program/outside_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbhost {

namespace {

// The view spans this many degrees from the top of the screen to the bottom.
constexpr double VerticalFieldDegrees = 60.0;

struct Rgb {
    double r, g, b;
};

constexpr Rgb SkyAtHorizon{170, 200, 230};
constexpr Rgb SkyHigh{40, 90, 170};
constexpr Rgb GroundAtHorizon{120, 110, 80};
constexpr Rgb GroundNear{60, 75, 40};

// Rounds half away from zero, as std::lround does, for the channels' values (0 to 255);
// the Windows run-time's lround, called for every channel of every pixel, made a screen
// of outside view cost a tenth of a second under Wine. v - trunc(v) is exact there.
host::Pixel RoundChannel(double v) {
    const double whole = std::trunc(v);
    return static_cast<host::Pixel>(whole) + (v - whole >= 0.5 ? 1u : 0u);
}

host::Pixel Blend(const Rgb& near, const Rgb& far, double share) {
    const auto channel = [share](double a, double b) { return RoundChannel(a + (b - a) * share); };
    return channel(near.r, far.r) << 16 | channel(near.g, far.g) << 8 | channel(near.b, far.b);
}

} // namespace

void DrawOutsideView(Image& screen, double pitchDegrees, double rollDegrees) {
    const double pixelsPerDegree = screen.height / VerticalFieldDegrees;
    const double roll = rollDegrees * std::numbers::pi / 180.0;
    const double across = std::sin(roll), down = std::cos(roll);
    const double horizon = pitchDegrees * pixelsPerDegree;
    const double fade = screen.height * 0.75;
    const double centreX = screen.width / 2.0, centreY = screen.height / 2.0;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x) {
            // Distance below the horizon, along the screen's picture of "down".
            const double below = (x - centreX) * across + (y - centreY) * down - horizon;
            const double share = std::min(1.0, std::abs(below) / fade);
            screen.At(x, y) = below > 0.0 ? Blend(GroundAtHorizon, GroundNear, share)
                                          : Blend(SkyAtHorizon, SkyHigh, share);
        }
}

} // namespace orbhost
