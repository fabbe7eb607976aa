/*
 * Builds the frame that a page's own content is put into. PageStart writes everything up to the
 * opened body, the caller appends its content, and PageEnd closes the page with its scripts. The
 * error catcher from the start and the self-test from the end meet in window.orbErrors, so both
 * halves are needed for a page that can judge itself.
 */
#include "orbhost/report/page_parts.h"

#include "orbhost/report/html_text.h"

namespace orbhost {

namespace {

// window.onerror sees every error of the page's scripts, where the console's log tags every
// message alike and cannot tell one.
constexpr std::string_view ErrorCatcher = R"(<script>
window.orbErrors = [];
window.onerror = function (message, source, line) {
  window.orbErrors.push(String(message) + ' at line ' + line);
};
</script>
)";

// Stands before the page's own style in one style element, so that a page's rule wins over one of
// equal weight here.
constexpr std::string_view CommonStyle = R"(
body { font: 14px/1.4 sans-serif; margin: 16px; color: #222; background: #fff; }
h1 { font-size: 20px; margin: 0 0 8px; }
h2 { font-size: 16px; margin: 16px 0 4px; }
pre { background: #f4f4f4; padding: 6px; overflow-x: auto; }
figure { margin: 0 12px 8px 0; }
figcaption { color: #555; }
img { image-rendering: pixelated; }
)";

// Images are awaited one after another, and an error settles one as a load does, so a missing
// image cannot hang the test. Script errors are gathered after the page's checks, so that those
// raised during them count too. The result is set last: a reader that finds it finds the whole
// text.
constexpr std::string_view SelfTest = R"(<script>
function orbImageSettled(img) {
  return new Promise(function (done) {
    if (img.complete) { done(); return; }
    img.addEventListener('load', done, { once: true });
    img.addEventListener('error', done, { once: true });
  });
}
async function orbSelfTest() {
  const lines = [];
  let failed = false;
  function record(ok, text) { lines.push((ok ? 'ok ' : 'FAIL ') + text); if (!ok) failed = true; }
  function note(text) { lines.push('note ' + text); }
  try {
    for (const img of Array.from(document.images)) {
      const name = img.dataset.name || img.getAttribute('src');
      await orbImageSettled(img);
      if (img.dataset.optional !== undefined && img.naturalWidth === 0) {
        note('image ' + name + ' absent');
        continue;
      }
      if (img.hidden) continue;
      const width = img.getAttribute('width'), height = img.getAttribute('height');
      const sized = img.naturalWidth > 0 && img.naturalHeight > 0 &&
        (width === null || Number(width) === img.naturalWidth) &&
        (height === null || Number(height) === img.naturalHeight);
      record(sized, 'image ' + name + ' ' + img.naturalWidth + 'x' + img.naturalHeight +
        (width === null ? '' : ' as written ' + width + 'x' + height));
    }
    if (window.orbPageChecks) await window.orbPageChecks(record, note);
  } catch (error) {
    record(false, 'self-test: ' + error);
  }
  for (const error of window.orbErrors) record(false, 'script error: ' + error);
  note('page ' + document.documentElement.scrollWidth + 'x' + document.documentElement.scrollHeight);
  const out = document.getElementById('self-test');
  out.textContent = lines.join('\n');
  out.dataset.result = failed ? 'fail' : 'pass';
}
window.addEventListener('load', orbSelfTest);
</script>
)";

} // namespace

// The mark is put into an HTML comment as it is, so it must not hold the characters that end one.
std::string PageMark(std::string_view mark) {
    return "<!DOCTYPE html>\n<!-- " + std::string(mark) + " -->\n";
}

// Only the title is escaped; the style must not hold its element's closing tag. The error catcher
// stands in the head, ahead of the scripts that PageEnd writes, as it sees only errors raised
// after it is set.
std::string PageStart(std::string_view mark, const std::string& title, std::string_view style) {
    return PageMark(mark) + "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           HtmlEscaped(title) + "</title>\n<style>" + std::string(CommonStyle) +
           std::string(style) + "</style>\n" + std::string(ErrorCatcher) + "</head>\n<body>\n";
}

// The script is written before the checks, the reverse of the parameters' order. Each has its own
// script element, so a syntax error in one leaves the other and the self-test running. Neither
// text may hold a closing script tag.
std::string PageEnd(std::string_view pageChecks, std::string_view pageScript) {
    return "<pre id=\"self-test\" hidden></pre>\n<script>\n" + std::string(pageScript) +
           "\n</script>\n<script>\n" + std::string(pageChecks) + "\n</script>\n" +
           std::string(SelfTest) + "</body>\n</html>\n";
}

} // namespace orbhost
