#!/bin/sh
# A run's report page in a browser: the page built from a run made up by hand, opened in
# headless Chromium, which must show every picture at its size, a frame's picture on a click
# on a plot, the way to make the GIF that is not there yet, the plots' lines on the screen,
# and no script in error (one that an unescaped log line would run counts as one).
# usage: sh report_page_test.sh WORK-FOLDER PYTHON FIXTURE-MAKER
set -u
work=$1 python=$2 fixture=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$fixture" run || exit 1
exec "$python" "$here/page_check.py" run/report.html screenshot.png \
    --expect "ok image contact_sheet.png 128x96 as written 128x96" \
    --expect "note image animation.gif absent" \
    --expect "ok the GIF is not there and the page says how to make it" \
    --expect "ok click at 0.5 s shows frame 5: 64x48 as written 64x48"
