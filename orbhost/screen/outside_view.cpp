#include "orbhost/screen/outside_view.h"

#include "orbhost/scenario/angles.h"

#include <algorithm>
#include <cmath>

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

struct View {
    double across, down, horizon, fade, centreX, centreY;
};

View ViewOf(const Image& screen, double pitchDegrees, double rollDegrees) {
    const double pixelsPerDegree = screen.height / VerticalFieldDegrees;
    const double roll = Radians(rollDegrees);
    return View{std::sin(roll),       std::cos(roll),     pitchDegrees * pixelsPerDegree,
                screen.height * 0.75, screen.width / 2.0, screen.height / 2.0};
}

constexpr std::uint32_t GroundSide = 1u << 24;
constexpr std::uint32_t ColourBits = 0xFFFFFF;

// The pixel at column x of the row whose share of the distance below the horizon is
// rowPart, with GroundSide set below the horizon: a sky and a ground pixel never compare
// equal, even where their colours would.
std::uint32_t Shade(const View& view, std::int32_t x, double rowPart) {
    // Distance below the horizon, along the screen's picture of "down".
    const double below = (x - view.centreX) * view.across + rowPart - view.horizon;
    const double share = std::min(1.0, std::abs(below) / view.fade);
    return below > 0.0 ? GroundSide | Blend(GroundAtHorizon, GroundNear, share)
                       : Blend(SkyAtHorizon, SkyHigh, share);
}

// Along a row the distance below the horizon is a monotone function of x, and every step
// from it to a channel is monotone too; so a span whose two ends have the same shade has
// it throughout, and only the spans where the colour changes are looked into.
void FillSpan(host::Pixel* row, const View& view, double rowPart, std::int32_t first,
              std::int32_t last, std::uint32_t firstShade, std::uint32_t lastShade) {
    if (firstShade == lastShade) {
        std::fill(row + first, row + last + 1, firstShade & ColourBits);
        return;
    }
    if (last - first <= 1) {
        row[first] = firstShade & ColourBits;
        row[last] = lastShade & ColourBits;
        return;
    }
    const std::int32_t middle = first + (last - first) / 2;
    const std::uint32_t middleShade = Shade(view, middle, rowPart);
    FillSpan(row, view, rowPart, first, middle, firstShade, middleShade);
    FillSpan(row, view, rowPart, middle, last, middleShade, lastShade);
}

} // namespace

host::Pixel OutsideViewPixel(const Image& screen, double pitchDegrees, double rollDegrees,
                             std::int32_t x, std::int32_t y) {
    const View view = ViewOf(screen, pitchDegrees, rollDegrees);
    return Shade(view, x, (y - view.centreY) * view.down) & ColourBits;
}

void DrawOutsideView(Image& screen, double pitchDegrees, double rollDegrees) {
    if (screen.width <= 0)
        return;
    const View view = ViewOf(screen, pitchDegrees, rollDegrees);
    const std::int32_t last = screen.width - 1;
    for (std::int32_t y = 0; y < screen.height; ++y) {
        const double rowPart = (y - view.centreY) * view.down;
        FillSpan(&screen.At(0, y), view, rowPart, 0, last, Shade(view, 0, rowPart),
                 Shade(view, last, rowPart));
    }
}

} // namespace orbhost
