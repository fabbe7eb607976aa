// Where a value lands on a plot: a range of values stretched over an area of the page.
#pragma once

#include <string>
#include <vector>

namespace orbhost {

struct Range {
    double low = 0.0;
    double high = 1.0;
};

// In the page's pixels; y grows downwards, as on the page.
struct PlotArea {
    double left = 0.0;
    double top = 0.0;
    double width = 1.0;
    double height = 1.0;
};

// From the smallest of the values to the largest. A single value, or none, has a range of
// one either side, so that a flat line is drawn across the middle rather than divided by 0.
Range RangeOf(const std::vector<double>& values);

// The range with this value in it too.
Range Including(Range range, double value);

// The low end of the range at the area's left, the high end at its right.
double PlotX(double value, Range range, const PlotArea& area);
// The low end at the area's bottom, the high end at its top.
double PlotY(double value, Range range, const PlotArea& area);

// The points of an SVG polyline through (x[i], y[i]), "X,Y X,Y ...", to a tenth of a
// pixel; as many points as the shorter of the two has values.
std::string LinePoints(const std::vector<double>& x, const std::vector<double>& y, Range xRange,
                       Range yRange, const PlotArea& area);

// A number as the page shows it and as SVG reads it: to a tenth, without a trailing ".0".
std::string PlotNumber(double value);

} // namespace orbhost
