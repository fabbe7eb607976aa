// A plot of values over a flight's time as inline SVG: lines, levels across it, marked
// points, and the scenario's key frames and events; a click on it asks for the frame there.
#pragma once

#include "orbhost/report/plot_scale.h"
#include "orbhost/report/run_report.h"

#include <string>
#include <vector>

namespace orbhost {

struct PlotLine {
    std::string name;
    std::string colour;         // #rrggbb
    std::vector<double> values; // one for each of the plot's times
};

// A value drawn as a dashed line across the plot.
struct PlotLevel {
    std::string label;
    std::string colour;
    double value = 0.0;
};

// A point ringed and named.
struct PlotMark {
    std::string label;
    double time = 0.0;
    double value = 0.0;
};

struct Plot {
    std::string id;
    std::string title;
    std::string unit;
    std::vector<double> times; // seconds
    std::vector<PlotLine> lines;
    std::vector<PlotLevel> levels;
    std::vector<PlotMark> marks;
    std::vector<ReportMoment> keyFrames;
    std::vector<ReportMoment> events;
    bool fromZero = false; // the value axis starts at 0, as a time does
};

// Where the plot's values are drawn within its SVG, in its pixels.
constexpr PlotArea PlotAreaOfSvg{64.0, 24.0, 676.0, 118.0};

// The plot as a <figure> holding its <svg>, every text in it escaped.
std::string SvgPlot(const Plot& plot);

} // namespace orbhost
