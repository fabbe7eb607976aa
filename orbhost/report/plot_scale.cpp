#include "orbhost/report/plot_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbhost {

Range RangeOf(const std::vector<double>& values) {
    if (values.empty())
        return Range{-1.0, 1.0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*low == *high)
        return Range{*low - 1.0, *high + 1.0};
    return Range{*low, *high};
}

Range Including(Range range, double value) {
    return Range{std::min(range.low, value), std::max(range.high, value)};
}

double PlotX(double value, Range range, const PlotArea& area) {
    return area.left + (value - range.low) / (range.high - range.low) * area.width;
}

double PlotY(double value, Range range, const PlotArea& area) {
    return area.top + area.height - (value - range.low) / (range.high - range.low) * area.height;
}

std::string PlotNumber(double value) {
    // Rounded first, so that -0.04 is "0" rather than "-0".
    const double tenths = std::round(value * 10.0);
    // A count of tenths that a double holds to far better than a twentieth is written from
    // its digits, which are what printf writes of it: the page's plots hold thousands of
    // numbers, and printf's conversion was most of the time that the page took to make.
    if (std::fabs(tenths) < 1e14) {
        const auto count = static_cast<long long>(tenths);
        const unsigned long long size = static_cast<unsigned long long>(count < 0 ? -count : count);
        std::string text = (count < 0 ? "-" : "") + std::to_string(size / 10);
        if (size % 10 != 0) {
            text += '.';
            text += static_cast<char>('0' + size % 10);
        }
        return text;
    }
    char text[32];
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0 + 0.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

std::string LinePoints(const std::vector<double>& x, const std::vector<double>& y, Range xRange,
                       Range yRange, const PlotArea& area) {
    std::string points;
    const std::size_t count = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            points += ' ';
        points += PlotNumber(PlotX(x[i], xRange, area));
        points += ',';
        points += PlotNumber(PlotY(y[i], yRange, area));
    }
    return points;
}

} // namespace orbhost
