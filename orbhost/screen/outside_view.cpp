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

// Half a unit in the last place of 1: the most by which a rounded operation of doubles
// misses, for each unit of its result.
constexpr double HalfUnit = std::numeric_limits<double>::epsilon() / 2;

// The columns within which a row's rounded distances and the line they lie near pass an
// edge apart. The line's meeting with an edge is off by at most 4.03 units of the largest of
// its terms over the slope and 1.01 of the column, a rounded distance by 3.01 units of the
// largest of its terms, which a column moves by the slope. Twice those, over the largest
// term of any row (an edge, the row's width, the screen's height and the horizon) and a
// column two screens wide: a meeting farther off is beyond the row either way. A view too
// level for the line to tell has no margin: it is infinite, or not a number.
double LineMargin(const Image& screen, const View& view, double farthestEdge) {
    const double slope = std::abs(view.across);
    const double largest =
        farthestEdge + screen.width * slope + screen.height + std::abs(view.horizon);
    return 16 * HalfUnit * largest / slope + 8 * HalfUnit * (screen.width + 1);
}

// A row of the screen, whose distances rise or fall along it (each of their roundings keeps
// order), so that they pass each step's start once, and the straight line they lie near.
struct Row {
    const View& view;
    double rowPart;
    bool rising;
    double inverseAcross; // columns a unit of distance
    double lineMargin;
    double meetingOfZero; // the column where the line meets distance 0

    Row(const View& v, double part, double inverse, double margin)
        : view(v), rowPart(part), rising(v.across > 0.0), inverseAcross(inverse),
          lineMargin(margin), meetingOfZero(v.centreX + (v.horizon - part) * inverse) {}

    double Distance(std::int32_t x) const { return Below(view, x, rowPart); }
    bool Past(std::int32_t x, double start) const {
        return rising ? Distance(x) >= start : Distance(x) < start;
    }

    // The first of the columns from begin to end whose distance is past start; end if none
    // is. The line vouches for all columns but those within its margin of where it meets
    // start; those are looked at. The crossing depends on no other step's, so that a bank's
    // few hundred a row are worked out side by side, not one after the other, and without a
    // branch, which runs of two or three pixels would mispredict.
    std::int32_t Crossing(double start, std::int32_t begin, std::int32_t end) const {
        std::int32_t notPast = begin, past = end;
        if (lineMargin < 1.0) {
            const double meeting = start * inverseAcross + meetingOfZero;
            // Columns below low are surely not past, columns above high surely are; low is
            // rounded up to a column and high down, within begin and end. Rounding high + 1
            // up only widens the columns looked at.
            const double low = std::min(std::max(meeting - lineMargin, double(begin)), double(end));
            const double high = std::min(std::max(meeting + lineMargin, begin - 0.5), double(end));
            notPast = static_cast<std::int32_t>(low);
            notPast += notPast < low;
            past = std::min(static_cast<std::int32_t>(high + 1.0), end);
        }
        while (notPast < past) {
            const std::int32_t middle = notPast + (past - notPast) / 2;
            if (Past(middle, start))
                past = middle;
            else
                notPast = middle + 1;
        }
        return notPast;
    }
};

// Runs are mostly a few pixels long in a bank: eight pixels are stored at once where the
// row has room, the runs after writing over those past this one's end.
void FillRun(host::Pixel* row, std::int32_t from, std::int32_t to, std::int32_t end,
             host::Pixel colour) {
    constexpr std::int32_t AtOnce = 8;
    std::int32_t x = from;
    if (end - from >= AtOnce) {
        for (std::int32_t i = 0; i < AtOnce; ++i)
            row[from + i] = colour;
        x += AtOnce;
    }
    for (; x < to; ++x)
        row[x] = colour;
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

// Each row is painted in runs of one step, from the step of its first pixel to that of its
// last, each run ending where the row's distances pass the next step's start.
void OutsideView::Draw(Image& screen, double pitchDegrees, double rollDegrees,
                       const ScreenRegion& region) const {
    const ScreenRegion area = OnScreen(region, screen);
    if (area.width == 0 || screen.height != screenHeight_)
        return;
    const View view = ViewOf(screen, pitchDegrees, rollDegrees);
    const std::size_t lastStep = starts_.size() - 1;
    const double farthestEdge =
        lastStep == 0 ? 0.0 : std::max(std::abs(starts_[1]), std::abs(starts_[lastStep]));
    const double lineMargin = LineMargin(screen, view, farthestEdge);
    const double inverseAcross = 1.0 / view.across;
    const auto stepOf = [&](double below) {
        return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), below) -
                                        starts_.begin()) -
               1;
    };
    const std::int32_t end = area.x + area.width;
    for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
        const Row line(view, (y - view.centreY) * view.down, inverseAcross, lineMargin);
        host::Pixel* row = &screen.At(0, y);
        const double first = line.Distance(area.x), last = line.Distance(end - 1);
        // A distance that is not a number comes of an angle that is not one, for the whole
        // row: no step holds it, its share is 1, in the sky.
        if (std::isnan(first)) {
            std::fill(row + area.x, row + end, colours_[0]);
            continue;
        }
        std::size_t step = stepOf(first);
        const std::size_t lastRowStep = stepOf(last);
        std::int32_t x = area.x;
        while (step != lastRowStep) {
            // Rising, the run ends at the next step's start; falling, at its own.
            const std::size_t edge = step < lastRowStep ? step + 1 : step;
            const std::int32_t runEnd = line.Crossing(starts_[edge], area.x, end);
            FillRun(row, x, runEnd, end, colours_[step]);
            x = runEnd;
            step = step < lastRowStep ? step + 1 : step - 1;
        }
        std::fill(row + x, row + end, colours_[step]);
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
