/*
 * Turns the frames of a finished run into Plot values, the form that SvgPlot draws. Both builders
 * copy one field out of every frame through a pointer to member, so a plot's times and its lines'
 * values match index by index. The flight plots come from a table and differ only in field and
 * wording. The DrawHook plot adds a median, a ringed worst frame and a frame budget, and leaves
 * out those that an empty run or a missing rate gives no basis for.
 */
#include "orbhost/report/report_plots.h"

#include <algorithm>

namespace orbhost {

namespace {

// Past this many times the worst frame, the budget is drawn at the top rather than to scale.
constexpr double BudgetScaleLimit = 4.0;

std::vector<double> Times(const RunReport& run) {
    std::vector<double> times;
    for (const ReportFrame& frame : run.frames)
        times.push_back(frame.time);
    return times;
}

std::vector<double> Values(const RunReport& run, double ReportFrame::*value) {
    std::vector<double> values;
    for (const ReportFrame& frame : run.frames)
        values.push_back(frame.*value);
    return values;
}

// The middle value, or the mean of the middle two.
double Median(std::vector<double> values) {
    // For an empty list middle - 1 would wrap round to a huge index.
    if (values.empty())
        return 0.0;
    // The list came by value, so sorting it leaves the caller's frame order alone, which
    // DrawHookPlot needs to find the worst frame by its index.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // The values 2, 4, 6 and 20 have middle 2 and give (4 + 6) / 2 = 5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

std::vector<Plot> FlightPlots(const RunReport& run) {
    struct Shown {
        const char* id;
        const char* title;
        const char* unit;
        double ReportFrame::*value;
    };
    // The id gets the prefix plot- below, as in plot-vertical-speed; the title also names the
    // plot's single line in the legend.
    const Shown shown[] = {
        {"pitch", "Pitch", "degrees", &ReportFrame::pitch},
        {"roll", "Roll", "degrees", &ReportFrame::roll},
        {"heading", "Heading", "degrees", &ReportFrame::heading},
        {"airspeed", "Airspeed", "feet a second", &ReportFrame::airspeed},
        {"height", "Height", "feet", &ReportFrame::height},
        {"vertical-speed", "Vertical speed", "feet a second", &ReportFrame::verticalSpeed},
    };
    std::vector<Plot> plots;
    for (const Shown& value : shown) {
        Plot plot;
        plot.id = std::string("plot-") + value.id;
        plot.title = value.title;
        plot.unit = value.unit;
        plot.times = Times(run);
        plot.lines.push_back(PlotLine{value.title, FlightColour, Values(run, value.value)});
        plot.keyFrames = run.keyFrames;
        plot.events = run.events;
        plots.push_back(std::move(plot));
    }
    return plots;
}

Plot DrawHookPlot(const RunReport& run) {
    Plot plot;
    plot.id = "plot-draw-hook";
    plot.title = "DrawHook per frame";
    plot.unit = "µs";
    plot.fromZero = true;
    plot.times = Times(run);
    const std::vector<double> whole = Values(run, &ReportFrame::drawHookMicroseconds);
    plot.lines = {
        PlotLine{"DrawHook", DrawHookColour, whole},
        PlotLine{"the plug-in's own part", OwnColour, Values(run, &ReportFrame::ownMicroseconds)},
        PlotLine{"the host's services", ServicesColour,
                 Values(run, &ReportFrame::servicesMicroseconds)}};
    plot.keyFrames = run.keyFrames;
    plot.events = run.events;
    // Without frames max_element would return the end, which must not be dereferenced.
    if (whole.empty())
        return plot;
    const double median = Median(whole);
    plot.levels.push_back(PlotLevel{"median " + PlotNumber(median) + " µs", MedianColour, median});
    const auto worst = std::max_element(whole.begin(), whole.end());
    // The offset into whole is the index into run.frames, which need not be the frame's own
    // number. Of equally slow frames the first is ringed.
    const ReportFrame& worstFrame = run.frames[static_cast<std::size_t>(worst - whole.begin())];
    plot.marks.push_back(PlotMark{"worst: frame " + std::to_string(worstFrame.frame) + ", " +
                                      PlotNumber(*worst) + " µs",
                                  worstFrame.time, *worst});
    if (run.rate <= 0.0)
        return plot;
    // In microseconds: at 60 frames a second 1e6 / 60 is about 16667.
    const double budget = 1e6 / run.rate;
    const std::string label =
        "frame budget at " + PlotNumber(run.rate) + " a second: " + PlotNumber(budget) + " µs";
    // With a worst frame of 1000 µs a budget up to 4000 is drawn at its value. One of 16667 is
    // drawn at the top of the frames' own range, and its label says that the worst frame took
    // about 6 % of it.
    const double top = RangeOf(whole).high;
    if (budget <= BudgetScaleLimit * *worst)
        plot.levels.push_back(PlotLevel{label, BudgetColour, budget});
    else
        plot.levels.push_back(PlotLevel{label + ", above the plot: the worst frame took " +
                                            PlotNumber(100.0 * *worst / budget) + " % of it",
                                        BudgetColour, top});
    return plot;
}

} // namespace orbhost
