#include "orbhost/screen/outside_view.h"

#include "orbhost/scenario/angles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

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

double FadeOf(std::int32_t screenHeight) {
    return screenHeight * 0.75;
}

struct View {
    double across, down, horizon, centreX, centreY;
};

View ViewOf(const Image& screen, double pitchDegrees, double rollDegrees) {
    const double pixelsPerDegree = screen.height / VerticalFieldDegrees;
    const double roll = Radians(rollDegrees);
    return View{std::sin(roll), std::cos(roll), pitchDegrees * pixelsPerDegree, screen.width / 2.0,
                screen.height / 2.0};
}

// Distance below the horizon, along the screen's picture of "down", of the pixel at column
// x of the row whose share of it is rowPart.
double Below(const View& view, std::int32_t x, double rowPart) {
    return (x - view.centreX) * view.across + rowPart - view.horizon;
}

constexpr std::uint32_t GroundSide = 1u << 24;
constexpr std::uint32_t ColourBits = 0xFFFFFF;

// The colour at a distance below the horizon, with GroundSide set below it: a sky and a
// ground pixel never compare equal, even where their colours would.
std::uint32_t Shade(double below, double fade) {
    const double share = std::min(1.0, std::abs(below) / fade);
    return below > 0.0 ? GroundSide | Blend(GroundAtHorizon, GroundNear, share)
                       : Blend(SkyAtHorizon, SkyHigh, share);
}

// The doubles in their order as integers, both zeros at 0, so that the search for where a
// step begins can halve the doubles between two of them.
std::int64_t OrderOf(double d) {
    const auto bits = std::bit_cast<std::int64_t>(d);
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}

double DoubleAt(std::int64_t order) {
    if (order < 0)
        return std::bit_cast<double>(-order | std::numeric_limits<std::int64_t>::min());
    return std::bit_cast<double>(order);
}

} // namespace

// Every channel is a rising or falling function of the distance, so each colour holds for
// one run of distances; a step begins at the first double whose shade differs from the
// step before, found by halving.
OutsideView::OutsideView(std::int32_t screenHeight) : screenHeight_(screenHeight) {
    const double fade = FadeOf(screenHeight);
    const std::int64_t end = OrderOf(std::numeric_limits<double>::infinity());
    std::int64_t start = OrderOf(-std::numeric_limits<double>::infinity());
    std::uint32_t shade = Shade(DoubleAt(start), fade);
    for (;;) {
        starts_.push_back(DoubleAt(start));
        colours_.push_back(shade & ColourBits);
        if (Shade(DoubleAt(end), fade) == shade)
            return;
        // The span from -inf to +inf is wider than an int64_t holds: it is measured unsigned.
        std::int64_t same = start, other = end;
        const auto span = [&] {
            return static_cast<std::uint64_t>(other) - static_cast<std::uint64_t>(same);
        };
        while (span() > 1) {
            const std::int64_t middle = same + static_cast<std::int64_t>(span() / 2);
            (Shade(DoubleAt(middle), fade) == shade ? same : other) = middle;
        }
        start = other;
        shade = Shade(DoubleAt(start), fade);
    }
}

void OutsideView::Draw(Image& screen, double pitchDegrees, double rollDegrees,
                       const ScreenRegion& region) const {
    const ScreenRegion area = OnScreen(region, screen);
    if (area.width == 0 || screen.height != screenHeight_)
        return;
    const View view = ViewOf(screen, pitchDegrees, rollDegrees);
    const std::size_t lastStep = starts_.size() - 1;
    std::size_t step = 0;
    for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
        const double rowPart = (y - view.centreY) * view.down;
        host::Pixel* row = &screen.At(0, y);
        for (std::int32_t x = area.x; x < area.x + area.width; ++x) {
            const double below = Below(view, x, rowPart);
            // Neighbours are a step or so apart: the look goes on from the last pixel's.
            while (step < lastStep && below >= starts_[step + 1])
                ++step;
            while (below < starts_[step])
                --step;
            // No step holds a distance that is not a number: its share is 1, in the sky.
            row[x] = below == below ? colours_[step] : colours_[0];
        }
    }
}

void DrawOutsideView(Image& screen, double pitchDegrees, double rollDegrees) {
    OutsideView(screen.height).Draw(screen, pitchDegrees, rollDegrees, WholeScreen(screen));
}

host::Pixel OutsideViewPixel(const Image& screen, double pitchDegrees, double rollDegrees,
                             std::int32_t x, std::int32_t y) {
    const View view = ViewOf(screen, pitchDegrees, rollDegrees);
    return Shade(Below(view, x, (y - view.centreY) * view.down), FadeOf(screen.height)) &
           ColourBits;
}

} // namespace orbhost
