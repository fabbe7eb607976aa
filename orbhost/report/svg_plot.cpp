/*
 * Writes a Plot as an HTML figure by joining strings: a caption, the SVG and a legend. SvgPlot
 * works out one time range and one value range first and passes them to the helpers, so that axes,
 * moments, levels, lines and marks agree on where a point lies. SVG paints in document order, so
 * the order of the calls decides what covers what: the area's rectangle comes first and the marks
 * last. Texts and colours taken from the plot are escaped as they are written.
 */
#include "orbhost/report/svg_plot.h"

#include "orbhost/report/html_text.h"

#include <cstdio>

namespace orbhost {

namespace {

// The SVG's size in pixels, which has to leave room around PlotAreaOfSvg: the area ends at 64 +
// 676 = 740 of 760 across and at 24 + 118 = 142 of 168 down, and the time labels go into the strip
// below it.
constexpr int SvgWidth = 760;
constexpr int SvgHeight = 168;
// How far below its ring a mark at the top of the area writes its label.
constexpr double MarkLabelDrop = 18.0;

// The text starts with a space, so that calls can be chained straight after a tag's name.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + HtmlEscaped(value) + "\"";
}

std::string Attribute(const char* name, double value) {
    return Attribute(name, PlotNumber(value));
}

// For the page's script, which reads it back: whole, where PlotNumber rounds to a tenth.
std::string DataAttribute(const char* name, double value) {
    // The longest finite result, such as -1.23456789e-308, has 16 characters, so the buffer cannot
    // cut a number short.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return std::string(" data-") + name + "=\"" + text + "\"";
}

std::string Titled(const std::string& text) {
    return "<title>" + HtmlEscaped(text) + "</title>";
}

// Levels take part in the range, so that a budget above every frame still lies inside the area.
// Marks do not: a mark's value has to be within the lines or levels already, as the worst frame's
// is.
Range ValueRange(const Plot& plot) {
    std::vector<double> all;
    for (const PlotLine& line : plot.lines)
        all.insert(all.end(), line.values.begin(), line.values.end());
    Range range = RangeOf(all);
    for (const PlotLevel& level : plot.levels)
        range = Including(range, level.value);
    return plot.fromZero ? Including(range, 0.0) : range;
}

// The scenario's moments: a dotted line down the plot at each key frame, a triangle over it
// at each event, each with its label as the title a pointer shows.
std::string Moments(const Plot& plot, Range times, const PlotArea& area) {
    std::string svg;
    for (const ReportMoment& key : plot.keyFrames) {
        const double x = PlotX(key.time, times, area);
        svg += "<line class=\"key\"" + Attribute("x1", x) + Attribute("x2", x) +
               Attribute("y1", area.top) + Attribute("y2", area.top + area.height) + ">" +
               Titled("key frame at " + PlotNumber(key.time) + " s: " + key.label) + "</line>\n";
    }
    // From its tip 2 above the area the path goes 5 left and 9 up, then 10 right, and closes: a
    // triangle pointing down at the event's time. With the area's top at 24 the tip is at y 22 and
    // the flat side at 13.
    for (const ReportMoment& event : plot.events) {
        const double x = PlotX(event.time, times, area);
        svg +=
            "<path class=\"event\"" +
            Attribute("d", "M" + PlotNumber(x) + "," + PlotNumber(area.top - 2) + " l-5,-9 h10 z") +
            ">" + Titled("event at " + PlotNumber(event.time) + " s: " + event.label) + "</path>\n";
    }
    return svg;
}

std::string Levels(const Plot& plot, Range values, const PlotArea& area) {
    std::string svg;
    for (const PlotLevel& level : plot.levels) {
        const double y = PlotY(level.value, values, area);
        // As y grows downwards in SVG, y - 3 puts the label just above its line.
        svg += "<line class=\"level\"" + Attribute("stroke", level.colour) +
               Attribute("x1", area.left) + Attribute("x2", area.left + area.width) +
               Attribute("y1", y) + Attribute("y2", y) + ">" + Titled(level.label) +
               "</line>\n<text class=\"level-label\"" + Attribute("fill", level.colour) +
               Attribute("x", area.left + area.width - 4) + Attribute("y", y - 3) + ">" +
               HtmlEscaped(level.label) + "</text>\n";
    }
    return svg;
}

std::string Marks(const Plot& plot, Range times, Range values, const PlotArea& area) {
    std::string svg;
    for (const PlotMark& mark : plot.marks) {
        const double x = PlotX(mark.time, times, area), y = PlotY(mark.value, values, area);
        // The label keeps inside the area, and under a ring at the top, where the levels'
        // labels are.
        const bool right = x > area.left + area.width / 2.0;
        // With the area's top at 24, a ring at y 30 is less than 18 below it and gets its label at
        // y 48; a ring at y 100 has it alongside, at 104.
        const bool top = y < area.top + MarkLabelDrop;
        // The middle of the area is at 64 + 338 = 402, so a ring at x 500 has its label end at
        // 492, and one at x 200 has it start at 208.
        svg += "<circle class=\"mark\"" + Attribute("cx", x) + Attribute("cy", y) + " r=\"5\">" +
               Titled(mark.label) + "</circle>\n<text class=\"mark-label\"" +
               (right ? " text-anchor=\"end\"" : "") + Attribute("x", right ? x - 8 : x + 8) +
               Attribute("y", top ? y + MarkLabelDrop : y + 4) + ">" + HtmlEscaped(mark.label) +
               "</text>\n";
    }
    return svg;
}

std::string Axes(Range times, Range values, const PlotArea& area) {
    // Only the two ends of each axis are labelled. The values are right-aligned to end 6 left of
    // the area, and the times stand 16 below it, the last one aligned to the right edge.
    const double bottom = area.top + area.height;
    return "<rect class=\"area\"" + Attribute("x", area.left) + Attribute("y", area.top) +
           Attribute("width", area.width) + Attribute("height", area.height) + "/>\n" +
           "<text class=\"tick\" text-anchor=\"end\"" + Attribute("x", area.left - 6) +
           Attribute("y", area.top + 4) + ">" + PlotNumber(values.high) + "</text>\n" +
           "<text class=\"tick\" text-anchor=\"end\"" + Attribute("x", area.left - 6) +
           Attribute("y", bottom) + ">" + PlotNumber(values.low) + "</text>\n" +
           "<text class=\"tick\"" + Attribute("x", area.left) + Attribute("y", bottom + 16) + ">" +
           PlotNumber(times.low) + " s</text>\n" + "<text class=\"tick\" text-anchor=\"end\"" +
           Attribute("x", area.left + area.width) + Attribute("y", bottom + 16) + ">" +
           PlotNumber(times.high) + " s</text>\n";
}

// Only lines are listed, each in the colour its polyline has; levels and marks carry their labels
// inside the plot.
std::string Legend(const Plot& plot) {
    std::string legend = "<p class=\"legend\">";
    for (const PlotLine& line : plot.lines)
        legend += "<span class=\"swatch\" style=\"background:" + HtmlEscaped(line.colour) +
                  "\"></span>" + HtmlEscaped(line.name) + " ";
    return legend + "</p>\n";
}

} // namespace

std::string SvgPlot(const Plot& plot) {
    const PlotArea& area = PlotAreaOfSvg;
    // The range comes from the frames' times alone; key frames and events are placed on it but do
    // not widen it.
    const Range times = RangeOf(plot.times);
    const Range values = ValueRange(plot);
    // The data attributes give the page's script the drawing area and the time range, both of
    // which it needs to turn the place of a click into a time.
    std::string svg = "<figure class=\"plot\">\n<figcaption>" + HtmlEscaped(plot.title) +
                      (plot.unit.empty() ? "" : " (" + HtmlEscaped(plot.unit) + ")") +
                      "</figcaption>\n<svg class=\"plot\"" + Attribute("id", plot.id) +
                      " viewBox=\"0 0 " + std::to_string(SvgWidth) + " " +
                      std::to_string(SvgHeight) + "\" width=\"" + std::to_string(SvgWidth) +
                      "\" height=\"" + std::to_string(SvgHeight) + "\"" +
                      DataAttribute("left", area.left) + DataAttribute("top", area.top) +
                      DataAttribute("width", area.width) + DataAttribute("height", area.height) +
                      DataAttribute("t0", times.low) + DataAttribute("t1", times.high) + ">\n";
    svg += Axes(times, values, area);
    svg += Moments(plot, times, area);
    svg += Levels(plot, values, area);
    // All lines share one value range, so the parts of DrawHook's time can be compared with the
    // whole by their height.
    for (const PlotLine& line : plot.lines)
        svg += "<polyline class=\"series\"" + Attribute("stroke", line.colour) +
               Attribute("points", LinePoints(plot.times, line.values, times, values, area)) + ">" +
               Titled(line.name) + "</polyline>\n";
    svg += Marks(plot, times, values, area);
    return svg + "</svg>\n" + Legend(plot) + "</figure>\n";
}

} // namespace orbhost
