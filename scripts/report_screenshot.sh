#!/bin/sh
# A picture of a run's page as a person opens it, for the docs: headless Chromium shows
# PAGE (out/report.html, which the demo writes) in a window wide enough for two of the
# flight's plots side by side and writes the top of it to PICTURE (docs/report.png).
#   sh scripts/report_screenshot.sh [PAGE [PICTURE]]
# The picture is complete or absent: Chromium writes beside it, and the picture takes its
# place only when Chromium succeeded.
set -eu
cd "$(dirname "$0")/.."
[ $# -le 2 ] || { echo "usage: sh scripts/report_screenshot.sh [PAGE [PICTURE]]" >&2; exit 2; }
page=${1:-out/report.html}
picture=${2:-docs/report.png}
[ -f "$page" ] || { echo "report_screenshot.sh: no page $page: run sh scripts/demo.sh first" >&2; exit 1; }
command -v chromium >/dev/null || { echo "report_screenshot.sh: no chromium: run sh scripts/setup.sh" >&2; exit 1; }
page=$(cd "$(dirname "$page")" && pwd)/$(basename "$page")
folder=$(cd "$(dirname "$picture")" && pwd)
# Chromium writes PNG only to a name that ends in .png.
part=$folder/.$(basename "$picture" .png).$$.part.png
trap 'rm -f "$part"' EXIT
# Chromium's own lines (its sandbox, the session bus it does not find) say nothing of the page.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --virtual-time-budget=10000 --window-size=1600,2000 --screenshot="$part" \
    "file://$page" >/dev/null 2>&1 ||
    { echo "report_screenshot.sh: chromium could not show $page" >&2; exit 1; }
[ -s "$part" ] || { echo "report_screenshot.sh: chromium wrote no picture of $page" >&2; exit 1; }
mv "$part" "$picture"
echo "report_screenshot.sh: $picture shows $page"
