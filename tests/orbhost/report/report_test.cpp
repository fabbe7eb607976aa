#include "orbhost/report/html_text.h"
#include "orbhost/report/plot_scale.h"
#include "orbhost/report/report_page.h"
#include "orbhost/report/report_plots.h"
#include "orbhost/report/svg_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orbhost;

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

RunReport FourFrames(const std::vector<double>& drawHook, double rate) {
    RunReport run;
    run.rate = rate;
    for (std::size_t i = 0; i < drawHook.size(); ++i) {
        ReportFrame frame;
        frame.frame = static_cast<std::int64_t>(i) + 10;
        frame.time = 0.5 * static_cast<double>(i);
        frame.drawHookMicroseconds = drawHook[i];
        run.frames.push_back(frame);
    }
    return run;
}

} // namespace

TEST(HtmlText, EscapesWhatWouldBeMarkupAndNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"Tom & \"Jerry\" 's", "Tom &amp; &quot;Jerry&quot; &#39;s"},
        {"&amp;", "&amp;amp;"},
        {std::string("cut\0short", 9), "cut\xEF\xBF\xBDshort"},
        {"h\xC3\xA9ight", "h\xC3\xA9ight"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(HtmlEscaped(text), escaped) << text;
}

TEST(HtmlText, EscapesALinksPathSoThatItLeadsToTheFileNamed) {
    const std::pair<std::string, std::string> cases[] = {
        {"frame_00012.png", "frame_00012.png"},
        {"sub/a-b_c~.png", "sub/a-b_c~.png"},
        {"frame #5 100%.png", "frame%20%235%20100%25.png"},
        {"a?b&c=\"d\".png", "a%3Fb%26c%3D%22d%22.png"},
        {"h\xC3\xA9ight.png", "h%C3%A9ight.png"},
    };
    for (const auto& [path, escaped] : cases)
        EXPECT_EQ(UrlPathEscaped(path), escaped) << path;
}

// The test vectors of RFC 4648, and bytes with their high bit set.
TEST(HtmlText, PutsBytesInADataAddressInBase64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE", "//4="},
    };
    for (const auto& [bytes, base64] : cases)
        EXPECT_EQ(DataAddress("image/png", Bytes(bytes)), "data:image/png;base64," + base64)
            << bytes;
}

TEST(PlotScale, RangesSpanTheValuesAndAFlatLineGetsRoom) {
    struct Case {
        std::vector<double> values;
        double low, high;
    };
    const Case cases[] = {
        {{}, -1.0, 1.0},
        {{4.0, 4.0}, 3.0, 5.0},
        {{3.0, -2.0, 7.0}, -2.0, 7.0},
    };
    for (const Case& c : cases) {
        const Range range = RangeOf(c.values);
        EXPECT_EQ(range.low, c.low);
        EXPECT_EQ(range.high, c.high);
    }
}

TEST(PlotScale, NumbersAreToATenthWithoutATrailingZero) {
    const std::pair<double, std::string> cases[] = {
        {3.0, "3"},
        {2.25, "2.3"},
        {-0.04, "0"},
        {-1.26, "-1.3"},
        {1234.56, "1234.6"},
        {0.95, "1"},
        {-0.31, "-0.3"},
        {-20.04, "-20"},
        {-0.05, "-0.1"},
        {0.049, "0"},
        {1e9 + 0.25, "1000000000.3"},
        {1e15, "1000000000000000"},
        {-3e20, "-300000000000000000000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PlotNumber(value), text) << value;
}

// x 0 to 10 over 100 pixels from 10; y 0 to 100 over 50 pixels from 5, upwards.
TEST(PlotScale, PointsLandWhereTheRangesStretchOverTheArea) {
    const PlotArea area{10.0, 5.0, 100.0, 50.0};
    EXPECT_EQ(LinePoints({0.0, 5.0, 10.0}, {0.0, 50.0, 100.0}, {0.0, 10.0}, {0.0, 100.0}, area),
              "10,55 60,30 110,5");
    EXPECT_EQ(LinePoints({2.5, 7.5}, {25.0, 90.0}, {0.0, 10.0}, {0.0, 100.0}, area),
              "35,42.5 85,10");
    // As many points as the shorter list has values.
    EXPECT_EQ(LinePoints({0.0, 10.0}, {100.0}, {0.0, 10.0}, {0.0, 100.0}, area), "10,5");
}

// The plot's area is x 64 to 740 and y 24 to 142: 10 at the bottom, 20 at the top, a key
// frame at 1 s of 0 to 2 s halfway across.
TEST(SvgPlot, DrawsTheLineAndTheMomentsInItsArea) {
    Plot plot;
    plot.id = "plot-test";
    plot.title = "Pitch";
    plot.times = {0.0, 2.0};
    plot.lines = {PlotLine{"Pitch", "#123456", {10.0, 20.0}}};
    plot.keyFrames = {{1.0, "pitch <20>"}};
    const std::string svg = SvgPlot(plot);
    EXPECT_NE(svg.find("stroke=\"#123456\" points=\"64,142 740,24\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<line class=\"key\" x1=\"402\" x2=\"402\" y1=\"24\" y2=\"142\">"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("key frame at 1 s: pitch &lt;20&gt;"), std::string::npos) << svg;
}

// DrawHook 100, 300, 200 and 900 µs: the median is between 200 and 300, the worst the
// fourth frame (number 13, at 1.5 s).
TEST(DrawHookPlot, MarksTheMedianTheWorstAndTheBudget) {
    struct Case {
        double rate;
        std::string budgetLabel;
        double budgetAt;
    };
    const Case cases[] = {
        // 1 ms a frame, within four times the worst frame: drawn to scale.
        {1000.0, "frame budget at 1000 a second: 1000 µs", 1000.0},
        // 10 ms, far above: drawn at the top, the worst frame's 900 µs, saying so.
        {100.0,
         "frame budget at 100 a second: 10000 µs, above the plot: the worst frame took 9 % of it",
         900.0},
    };
    for (const Case& c : cases) {
        const Plot plot = DrawHookPlot(FourFrames({100.0, 300.0, 200.0, 900.0}, c.rate));
        ASSERT_EQ(plot.levels.size(), 2u);
        EXPECT_EQ(plot.levels[0].label, "median 250 µs");
        EXPECT_EQ(plot.levels[0].value, 250.0);
        EXPECT_EQ(plot.levels[1].label, c.budgetLabel);
        EXPECT_EQ(plot.levels[1].value, c.budgetAt);
        ASSERT_EQ(plot.marks.size(), 1u);
        EXPECT_EQ(plot.marks[0].label, "worst: frame 13, 900 µs");
        EXPECT_EQ(plot.marks[0].time, 1.5);
        EXPECT_EQ(plot.marks[0].value, 900.0);
        EXPECT_TRUE(plot.fromZero);
    }
}

TEST(DrawHookPlot, AnOddCountHasItsMiddleFrameForMedian) {
    const Plot plot = DrawHookPlot(FourFrames({700.0, 100.0, 400.0}, 0.0));
    ASSERT_EQ(plot.levels.size(), 1u) << "no budget without a rate";
    EXPECT_EQ(plot.levels[0].value, 400.0);
}

// Every text of the run in the page, each with markup that would end the element it is in
// or add an attribute to it: none of it may reach the page as markup.
TEST(ReportPage, EscapesEveryTextOfTheRun) {
    const std::string hostile = "q\" x-evil=\"1' x-evil='2 <x-evil>";
    RunReport run = FourFrames({100.0, 200.0}, 30.0);
    run.title = hostile;
    run.summary = {hostile};
    run.frames[0].picture = hostile + ".png";
    run.keyFrames = {{0.0, hostile}};
    run.events = {{0.5, hostile}};
    run.sheetFile = hostile + ".png";
    run.animationFile = hostile + ".frames";
    run.gifFile = hostile + ".gif";
    run.firstFrameCalls = {hostile};
    run.logHead = {hostile};
    const std::string page = ReportPage(run);
    for (const char* markup : {"<x-evil", "\" x-evil=", "' x-evil="})
        EXPECT_EQ(page.find(markup), std::string::npos) << markup;
    EXPECT_NE(page.find("q&quot; x-evil=&quot;1&#39; x-evil=&#39;2 &lt;x-evil&gt;"),
              std::string::npos);
    // A link leads to the file by its escaped path.
    EXPECT_NE(page.find("src=\"q%22%20x-evil%3D%221%27%20x-evil%3D%272%20%3Cx-evil%3E.png\""),
              std::string::npos);
}
