/*
 * Produces the HTML of the report page in three steps that have to be joined in order: the start,
 * one section for each pair, and the end with the summary and scripts. ComparePageSection picks
 * the kind of section from which paths and pointers of the finding are set. The class names and
 * data attributes written by the C++ code are what the style, the toggle script and the page
 * checks look up, so a renamed one must change in all of them. Pictures are embedded as the bytes
 * of their files, while their sizes come from the decoded pictures.
 */
#include "orbhost/compare/compare_page.h"

#include "host/path_text.h"
#include "host/whole_file.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/report/html_text.h"
#include "orbhost/report/page_parts.h"

namespace orbhost {

namespace {

// The summary is written last, once it is known, and shown first.
constexpr std::string_view Style = R"(
body { display: flex; flex-direction: column; }
header { order: -2; }
#summary { order: -1; }
.pictures { display: flex; align-items: flex-start; }
.pictures img { max-width: none; border: 1px solid #ccc; }
.same h2, .same p { display: inline; font-size: 14px; }
.same p { color: #2e7d32; margin-left: 8px; }
.differs h2, .only h2, .unreadable h2 { color: #b71c1c; }
)";

// A click on a toggle shows the actual picture in the expected one's place, and a second
// click the expected again; the caption says which is shown.
constexpr std::string_view Script = R"(
function orbFlip(section) {
  const shown = section.querySelector('img.expected');
  const actual = section.querySelector('img.actual');
  const caption = section.querySelector('.flip-caption');
  if (shown.orbExpected === undefined)
    shown.orbExpected = { src: shown.src, width: shown.width, height: shown.height };
  const toActual = shown.dataset.showing !== 'actual';
  const next = toActual ? { src: actual.src, width: actual.width, height: actual.height }
                        : shown.orbExpected;
  shown.src = next.src;
  shown.width = next.width;
  shown.height = next.height;
  shown.dataset.showing = toActual ? 'actual' : 'expected';
  caption.textContent = toActual ? 'actual (flipped: click the toggle for expected)' : 'expected';
}
for (const button of document.querySelectorAll('button.toggle'))
  button.addEventListener('click', function () { orbFlip(button.closest('section')); });
)";

// Each toggle flips to the actual picture and back.
constexpr std::string_view Checks = R"(
window.orbPageChecks = async function (record, note) {
  const sections = document.querySelectorAll('section.pair');
  note('pairs ' + sections.length);
  for (const section of document.querySelectorAll('section.differs')) {
    const name = section.dataset.name;
    const shown = section.querySelector('img.expected');
    const actual = section.querySelector('img.actual');
    const button = section.querySelector('button.toggle');
    if (!shown || !actual || !button) { record(false, 'toggle ' + name + ': a picture or the toggle is missing'); continue; }
    const expectedSrc = shown.src;
    button.click();
    const flipped = shown.src === actual.src && shown.dataset.showing === 'actual';
    button.click();
    const back = shown.src === expectedSrc && shown.dataset.showing === 'expected';
    record(flipped && back && expectedSrc !== actual.src, 'toggle ' + name);
  }
  for (const img of document.querySelectorAll('img.difference')) {
    const box = img.getBoundingClientRect();
    note('difference ' + Math.round(box.left + img.clientLeft + window.scrollX) + ' ' +
         Math.round(box.top + img.clientTop + window.scrollY) + ' ' + img.naturalWidth + ' ' + img.naturalHeight +
         ' ' + img.dataset.pixels + ' ' + img.closest('section').dataset.name);
  }
};
)";

// Pictures larger than this are not put in the page: its reader would have to hold them all.
constexpr std::size_t MostPictureBytes = 64u << 20;

// The name and caption are escaped here; cssClass, source and extra go in as they are and must
// already be fit for markup. The width and height come from the decoded picture, and the toggle
// script copies them along with the source when it flips pictures of different sizes.
std::string PictureFigure(const std::string& cssClass, const std::string& name,
                          const std::string& source, const Picture& picture,
                          const std::string& caption, const std::string& extra = "") {
    // The class "expected" alone gives its caption the flip-caption class, the one element whose
    // text the toggle rewrites.
    return "<figure><img class=\"" + cssClass + "\" data-name=\"" + HtmlEscaped(name) + "\"" +
           extra + " src=\"" + source + "\" width=\"" + std::to_string(picture.width) +
           "\" height=\"" + std::to_string(picture.height) + "\" alt=\"" + HtmlEscaped(name) +
           "\"><figcaption" + (cssClass == "expected" ? " class=\"flip-caption\"" : "") + ">" +
           HtmlEscaped(caption) + "</figcaption></figure>\n";
}

// The picture's file as a data: address, or the reason it cannot be one.
host::Result<std::string> FileAddress(const std::filesystem::path& path) {
    // A file over the limit comes back as a failure, whose text the differing section shows in the
    // pictures' place.
    const host::Result<std::string> bytes = host::ReadWholeFile(path, "", MostPictureBytes);
    if (!bytes)
        return host::Failure{bytes.error()};
    return DataAddress("image/png", std::vector<unsigned char>(bytes->begin(), bytes->end()));
}

// One paragraph of plain text; it escapes its argument, so callers pass text that is not yet
// escaped.
std::string Said(const std::string& text) {
    return "<p>" + HtmlEscaped(text) + "</p>\n";
}

// Leaves the section open, and the caller has to close it. The kind becomes a class: the style
// colours by it, and the page checks look for "differs" to find the toggles they try.
std::string SectionStart(const char* kind, const std::string& name) {
    return std::string("<section class=\"pair ") + kind + "\" data-name=\"" + HtmlEscaped(name) +
           "\">\n<h2>" + HtmlEscaped(name) + "</h2>\n";
}

// Needs a finding with both pictures and the difference set, as a differing pair has. Where no
// picture can be made it returns a paragraph with the reason, so the section around it stays
// whole.
std::string DifferenceFigure(const PairFinding& finding) {
    const PictureSize area = UnionSizeOf(*finding.expected, *finding.actual);
    // Tested before the difference picture is made, as two pictures of different sizes may each
    // fit while the area covering both does not.
    if (!PictureFits(area))
        return Said("no difference picture: " + SizeText(area) +
                    " pixels are more than the host writes");
    const Image diff = DiffPicture(*finding.expected, *finding.actual);
    PngWriter writer;
    const std::vector<unsigned char>& png = writer.Encode(diff);
    if (png.empty())
        return Said("no difference picture: it could not be encoded");
    // Carries the size alone, with no pixels, because PictureFigure reads just the width and
    // height.
    const Picture size{diff.width, diff.height, {}};
    // The count of differing pixels is put on the image as data-pixels, where the page checks read
    // it back.
    return PictureFigure("difference", finding.pair.name + " difference",
                         DataAddress("image/png", png), size,
                         "difference: the differing pixels in magenta",
                         " data-pixels=\"" + std::to_string(finding.difference->pixels) + "\"");
}

// The files are read again for their bytes: the finding holds decoded pixels, while the page
// embeds the PNG files as they are.
std::string DifferingSection(const PairFinding& finding) {
    const host::Result<std::string> expected = FileAddress(finding.pair.expected);
    const host::Result<std::string> actual = FileAddress(finding.pair.actual);
    std::string section = SectionStart("differs", finding.pair.name) + Said(finding.line);
    // If either file cannot be had, the section ends after its line and the reason, with no toggle
    // that would have nothing to flip to. When both fail, the expected file's reason is the one
    // shown.
    if (!expected || !actual)
        return section + Said(!expected ? expected.error() : actual.error()) + "</section>\n";
    section += "<button type=\"button\" class=\"toggle\">flip expected and actual</button>\n"
               "<div class=\"pictures\">\n";
    // The classes "expected" and "actual" are what the toggle looks for within its section, so one
    // figure of each is needed.
    section += PictureFigure("expected", finding.pair.name + " expected", *expected,
                             *finding.expected, "expected");
    section +=
        PictureFigure("actual", finding.pair.name + " actual", *actual, *finding.actual, "actual");
    // The difference goes inside the same flex container, which sets it beside the other two; a
    // paragraph with a reason takes the same place.
    return section + DifferenceFigure(finding) + "</div>\n</section>\n";
}

// Called when one path of the pair is empty. The side that is there decides the path, the picture
// and the class together, so that the three agree.
std::string OneSideSection(const PairFinding& finding) {
    const bool expectedSide = finding.pair.actual.empty();
    const std::filesystem::path& path = expectedSide ? finding.pair.expected : finding.pair.actual;
    const Picture* picture = expectedSide ? finding.expected : finding.actual;
    std::string section = SectionStart("only", finding.pair.name) + Said(finding.line);
    const host::Result<std::string> address = FileAddress(path);
    // Both are needed: the decoded picture for the size and the file's bytes for the source. The
    // picture is null when it could not be decoded, and is dereferenced just below.
    if (picture == nullptr || !address)
        return section + Said("its picture cannot be shown: it is no picture that compare reads") +
               "</section>\n";
    // The classes differ from "expected" and "actual", so this figure gets no flip caption.
    section += "<div class=\"pictures\">\n" +
               PictureFigure(expectedSide ? "only-expected" : "only-actual", finding.pair.name,
                             *address, *picture, "only in " + host::PathText(path.parent_path())) +
               "</div>\n";
    return section + "</section>\n";
}

} // namespace

// Opens the page and shows the two paths as they were given. ComparePageMark passed here is the
// same text by which a later run recognises the page before replacing it.
std::string ComparePageStart(const std::filesystem::path& expected,
                             const std::filesystem::path& actual) {
    return PageStart(ComparePageMark, "orbhost compare", Style) +
           "<header>\n<h1>orbhost compare</h1>\n" + "<p>expected: <code>" +
           HtmlEscaped(host::PathText(expected)) + "</code><br>actual: <code>" +
           HtmlEscaped(host::PathText(actual)) + "</code></p>\n</header>\n";
}

// The order of the tests matters. A pair with one side also has no difference, so it has to be
// taken out before a null difference can mean an unreadable pair, and the null test has to come
// before the pixel count is read.
std::string ComparePageSection(const PairFinding& finding) {
    if (finding.pair.expected.empty() || finding.pair.actual.empty())
        return OneSideSection(finding);
    if (finding.difference == nullptr)
        return SectionStart("unreadable", finding.pair.name) + Said(finding.line) + "</section>\n";
    // Matching pairs get a short section without pictures, so their files are not embedded and do
    // not add to the page's size.
    if (finding.difference->pixels == 0)
        return SectionStart("same", finding.pair.name) + "<p>same</p>\n</section>\n";
    return DifferingSection(finding);
}

// Goes in after the last pair, when the errors and counts are known; the style's order of -1 lifts
// it above the sections. The scripts follow the sections, so the toggles they look up are already
// in the page.
std::string ComparePageEnd(const std::vector<std::string>& summary) {
    std::string end = "<section id=\"summary\">\n";
    for (const std::string& line : summary)
        end += Said(line);
    return end + "</section>\n" + PageEnd(Checks, Script);
}

} // namespace orbhost
