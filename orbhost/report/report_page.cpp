/*
 * Puts one run's report together as a single HTML page: summary, pictures, plots, the first
 * frame's calls and the head of the log. Small helpers each return a piece of markup, and
 * ReportPage joins them between PageStart and PageEnd. What the page's script needs about the
 * frames travels in data attributes of a hidden element, which the script reads once at the page's
 * end and the checks read again. Element ids and data names therefore tie the markup here to the
 * texts of Script and Checks and have to change together.
 */
#include "orbhost/report/report_page.h"

#include "orbhost/report/html_text.h"
#include "orbhost/report/page_parts.h"
#include "orbhost/report/report_plots.h"

#include <cstdio>

namespace orbhost {

namespace {

// The contact sheet's rules shrink it to the page's width and undo the pixelated drawing that the
// common style gives images. The self-test is not disturbed by this, as it compares the size
// attributes with the image's natural size, not with the size it is shown at.
constexpr std::string_view Style = R"(
svg.plot { cursor: crosshair; max-width: none; }
svg.plot .area { fill: #fafafa; stroke: #bbb; }
svg.plot .series { fill: none; stroke-width: 2; shape-rendering: crispEdges; }
svg.plot .level { stroke-width: 1; stroke-dasharray: 6 4; }
svg.plot .level-label, svg.plot .mark-label, svg.plot .tick { font-size: 11px; fill: #444; }
svg.plot .level-label { text-anchor: end; }
svg.plot .level-label, svg.plot .mark-label { paint-order: stroke; stroke: #fff; stroke-width: 3px; }
svg.plot .key { stroke: #999; stroke-dasharray: 2 3; }
svg.plot .event { fill: #8e44ad; }
svg.plot .mark { fill: none; stroke: #b71c1c; stroke-width: 2; }
.legend .swatch { display: inline-block; width: 12px; height: 12px; margin: 0 4px 0 12px; }
.legend .swatch:first-child { margin-left: 0; }
.pictures { display: flex; flex-wrap: wrap; align-items: flex-start; }
.pictures figure.sheet { flex: 0 1 720px; min-width: 0; }
.pictures figure.sheet img { width: 100%; height: auto; image-rendering: auto; }
#summary { white-space: pre-wrap; }
.plots { display: flex; flex-wrap: wrap; }
#frame-view img { border: 1px solid #ccc; }
)";

// A click on a plot shows the picture of the frame nearest the time there, if one was written.
constexpr std::string_view Script = R"(
(function () {
  const data = document.getElementById('frames');
  const words = function (text) { return text.trim() === '' ? [] : text.trim().split(' '); };
  const times = words(data.dataset.times).map(Number);
  const numbers = words(data.dataset.frames).map(Number);
  const pictures = new Map();
  const pairs = words(data.dataset.pictures);
  for (let i = 0; i + 1 < pairs.length; i += 2) pictures.set(Number(pairs[i]), pairs[i + 1]);
  const view = document.getElementById('frame-picture');
  const caption = document.getElementById('frame-caption');
  function nearest(time) {
    let best = 0;
    for (let i = 1; i < times.length; ++i)
      if (Math.abs(times[i] - time) < Math.abs(times[best] - time)) best = i;
    return best;
  }
  function show(index) {
    const number = numbers[index];
    const at = 'frame ' + number + ' at ' + times[index].toFixed(3) + ' s';
    const source = pictures.get(number);
    if (source === undefined) {
      view.hidden = true;
      caption.textContent = at + ': no picture was written of it';
      return number;
    }
    view.src = source;
    view.hidden = false;
    caption.textContent = at;
    return number;
  }
  window.orbFrameAt = function (svg, clientX) {
    if (times.length === 0) return -1;
    const box = svg.getBoundingClientRect();
    const x = (clientX - box.left) * svg.viewBox.baseVal.width / box.width;
    const t0 = Number(svg.dataset.t0), t1 = Number(svg.dataset.t1);
    const time = t0 + (x - Number(svg.dataset.left)) / Number(svg.dataset.width) * (t1 - t0);
    return show(nearest(time));
  };
  window.orbClientXOf = function (svg, time) {
    const box = svg.getBoundingClientRect();
    const t0 = Number(svg.dataset.t0), t1 = Number(svg.dataset.t1);
    const x = Number(svg.dataset.left) + (time - t0) / (t1 - t0) * Number(svg.dataset.width);
    return box.left + x * box.width / svg.viewBox.baseVal.width;
  };
  for (const svg of document.querySelectorAll('svg.plot'))
    svg.addEventListener('click', function (event) { window.orbFrameAt(svg, event.clientX); });
})();
)";

// The page reads without scrolling sideways; a click on the first plot at a frame that has a
// picture shows it; the plots' areas and line colours are told for the screenshot's check.
constexpr std::string_view Checks = R"(
window.orbPageChecks = async function (record, note) {
  const page = document.documentElement;
  record(page.scrollWidth <= window.innerWidth,
         'the page is ' + page.scrollWidth + ' wide in a window ' + window.innerWidth + ' wide');
  const summary = document.getElementById('summary');
  record(summary.scrollWidth <= summary.clientWidth, 'the summary wraps to its width');
  const plots = document.querySelectorAll('svg.plot');
  for (const svg of plots) {
    const box = svg.getBoundingClientRect();
    const scale = box.width / svg.viewBox.baseVal.width;
    const colours = Array.from(svg.querySelectorAll('polyline.series'))
      .map(function (line) { return line.getAttribute('stroke'); });
    note('plot ' + svg.id + ' ' + Math.round(box.left + window.scrollX + Number(svg.dataset.left) * scale) +
         ' ' + Math.round(box.top + window.scrollY + Number(svg.dataset.top) * scale) +
         ' ' + Math.round(Number(svg.dataset.width) * scale) +
         ' ' + Math.round(Number(svg.dataset.height) * scale) + ' ' + colours.join(' '));
  }
  const gif = document.querySelector('#gif img');
  if (gif && gif.naturalWidth === 0)
    record(!document.getElementById('gif-howto').hidden, 'the GIF is not there and the page says how to make it');
  const data = document.getElementById('frames');
  const pairs = data.dataset.pictures.trim().split(' ');
  if (plots.length === 0 || pairs.length < 2) { note('no frame picture to show'); return; }
  const frames = data.dataset.frames.trim().split(' ');
  const times = data.dataset.times.trim().split(' ');
  const time = Number(times[frames.indexOf(pairs[0])]);
  const svg = plots[0];
  const view = document.getElementById('frame-picture');
  svg.dispatchEvent(new MouseEvent('click', { clientX: window.orbClientXOf(svg, time), bubbles: true }));
  await orbImageSettled(view);
  const width = Number(data.dataset.pictureWidth), height = Number(data.dataset.pictureHeight);
  record(!view.hidden && view.naturalWidth === width && view.naturalHeight === height,
         'click at ' + time + ' s shows frame ' + pairs[0] + ': ' + view.naturalWidth + 'x' +
         view.naturalHeight + ' as written ' + width + 'x' + height);
};
)";

// A number that a script reads back whole.
std::string Exact(double value) {
    // Nine significant digits at most, and no spaces, as the script splits its lists at them: a
    // sixtieth of a second is written 0.0166666667. The longest such text, with sign, point and
    // exponent, fits the buffer easily.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// For a pre element, where the line breaks show. Each line ends with one, the last too, and an
// empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += HtmlEscaped(line) + "\n";
    return text;
}

// Begins with a space, so that it can follow another attribute directly: 640 by 480 gives
// width="640" height="480". Without a positive width and height it adds nothing, and the self-test
// then asks only that the image has loaded with some size.
std::string Sized(int width, int height) {
    if (width <= 0 || height <= 0)
        return "";
    return " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
}

// Both the figure and the instructions are written, the instructions hidden; if the image fails to
// load, its onerror swaps the two. data-optional makes the self-test note a missing GIF instead of
// failing, and Checks then wants the instructions to be visible. Without an animation neither id
// is in the page, and that check is passed over.
std::string GifFigure(const RunReport& run) {
    const std::string make = "orb_gif_maker " + run.animationFile + " " + run.gifFile;
    if (run.animationFile.empty())
        return "<p>No animation was recorded: run again with <code>--animation 10</code>, then "
               "make its GIF with <code>orb_gif_maker</code>.</p>\n";
    // The GIF is made after the run: the page shows it once it is there, and else how to make it.
    return "<figure id=\"gif\"><img data-optional data-name=\"" + HtmlEscaped(run.gifFile) +
           "\" src=\"" + HtmlEscaped(UrlPathEscaped(run.gifFile)) + "\" alt=\"the animation\" " +
           "onerror=\"this.parentElement.hidden = true; "
           "document.getElementById('gif-howto').hidden = false;\">" +
           "<figcaption>the animation</figcaption></figure>\n<p id=\"gif-howto\" hidden>The GIF is "
           "not made yet: make it with <code>" +
           HtmlEscaped(make) + "</code> in this folder.</p>\n";
}

// The sheet's name appears in two forms: encoded as a path where the browser follows it, in href
// and src, and only HTML-escaped in data-name, which the self-test prints.
std::string Pictures(const RunReport& run) {
    std::string html = "<h2>Pictures</h2>\n<div class=\"pictures\">\n";
    if (run.sheetFile.empty())
        html += "<p>No contact sheet was made (<code>--sheet 0</code>).</p>\n";
    else
        // The sheet is several screens wide: it fits the page, and a click opens it whole.
        html += "<figure class=\"sheet\"><a href=\"" + HtmlEscaped(UrlPathEscaped(run.sheetFile)) +
                "\"><img data-name=\"" + HtmlEscaped(run.sheetFile) + "\" src=\"" +
                HtmlEscaped(UrlPathEscaped(run.sheetFile)) + "\"" +
                Sized(run.sheetWidth, run.sheetHeight) +
                " alt=\"the contact sheet\"></a><figcaption>the contact sheet, at its own size "
                "on a click</figcaption></figure>\n";
    // GifFigure's markup belongs inside the pictures element opened above, so that the GIF stands
    // beside the sheet where there is width for it.
    return html + GifFigure(run) + "</div>\n";
}

// Times and frame numbers are parallel lists, matched by index, so each frame must add to both.
// Pictures are pairs of number and address, for just the frames that have one. Frames 0 and 60 at
// 0 and 1 s, the second with "a b.png", give times "0 1", frames "0 60" and pictures "60
// a%20b.png".
std::string FrameData(const RunReport& run) {
    std::string times, numbers, pictures;
    for (const ReportFrame& frame : run.frames) {
        times += (times.empty() ? "" : " ") + Exact(frame.time);
        numbers += (numbers.empty() ? "" : " ") + std::to_string(frame.frame);
        // The encoding also keeps the list whole: a space left in a file name would split its
        // address and shift the pairs after it.
        if (!frame.picture.empty())
            pictures += (pictures.empty() ? "" : " ") + std::to_string(frame.frame) + " " +
                        UrlPathEscaped(frame.picture);
    }
    // One picture size is told for all frames; Checks compares the picture it opens with it.
    return "<div id=\"frames\" hidden data-times=\"" + times + "\" data-frames=\"" + numbers +
           "\" data-pictures=\"" + HtmlEscaped(pictures) + "\" data-picture-width=\"" +
           std::to_string(run.pictureWidth) + "\" data-picture-height=\"" +
           std::to_string(run.pictureHeight) + "\"></div>\n";
}

// The image starts hidden and without a source, and the self-test's pass over the images skips it.
// It gets its source from the script on a click; Checks makes such a click after that pass and
// tests the picture then.
std::string FrameView(const RunReport& run) {
    return "<figure id=\"frame-view\"><img id=\"frame-picture\" hidden alt=\"the frame clicked\"" +
           Sized(run.pictureWidth, run.pictureHeight) +
           "><figcaption id=\"frame-caption\">Click a plot to see the picture of the frame "
           "there, where one was written.</figcaption></figure>\n";
}

} // namespace

// The content has to come before PageEnd, as the script looks up the frame elements and the plots
// as soon as it runs.
std::string ReportPage(const RunReport& run) {
    // The title goes in raw, as PageStart escapes it; escaped here as well, an "&" would show as
    // "&amp;". The heading below is escaped on its own.
    std::string page = PageStart(ReportPageMark, "orbhost: " + run.title, Style);
    page += "<h1>orbhost: " + HtmlEscaped(run.title) + "</h1>\n<pre id=\"summary\">" +
            Lines(run.summary) + "</pre>\n";
    page += Pictures(run);
    // The flight's plots side by side, as many as the page is wide.
    page += "<h2>The flight</h2>\n<div class=\"plots\">\n";
    // Plots go in as markup, unescaped. The script reads each one's data attributes to turn a
    // click into a time: with 0 to 10 s over an area that begins at 40 and is 400 wide, a click at
    // 240 is (240 - 40) / 400 * 10 = 5 s. The frame nearest to that is shown, the earlier in the
    // list when two are equally near.
    for (const Plot& plot : FlightPlots(run))
        page += SvgPlot(plot);
    page += "</div>\n";
    // Comes after the flight's plots, so the plot that Checks clicks, the first in the page, is
    // one of the flight's if there are any.
    page += "<h2>DrawHook's time</h2>\n" + SvgPlot(DrawHookPlot(run));
    // Written even for a run without frames or pictures, as the script looks these elements up
    // regardless; with empty lists a click does nothing.
    page += "<h2>A frame's picture</h2>\n" + FrameView(run) + FrameData(run);
    page += "<h2>The first frame's calls</h2>\n<pre id=\"first-frame-calls\">" +
            Lines(run.firstFrameCalls) + "</pre>\n";
    page += "<h2>The head of the plug-in's log</h2>\n<pre id=\"log-head\">" + Lines(run.logHead) +
            "</pre>\n";
    // Both arguments are plain texts, so swapping them would still compile. Checks calls functions
    // that Script defines, which works as it runs only once the page has loaded.
    return page + PageEnd(Checks, Script);
}

} // namespace orbhost
