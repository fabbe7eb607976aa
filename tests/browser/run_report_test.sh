#!/bin/sh
# A run's own report page in a browser: a short flight played by orbhost with pictures, a
# contact sheet and an animation, its GIF made, and the page the run wrote opened in headless
# Chromium, which must show every picture at the size it has in its file, a frame's picture on
# a click on a plot, the plots' lines on the screen, and no script in error.
# usage: sh run_report_test.sh WORK-FOLDER PYTHON GIF-MAKER ORBHOST
set -u
work=$1 python=$2 gif_maker=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
printf 'rate 30\nscreen 320 240\nat 0 pitch 0 airspeed 120 height 800\nat 0.2 key W\n' >flight.scn
printf 'at 2 pitch 12 roll 25 airspeed 140 height 900\nend 2\n' >>flight.scn
"$@" --out run --every 10 --sheet 4 --columns 2 --animation 10 flight.scn >out.txt 2>err.txt ||
    { echo "FAIL: the run failed: $(cat err.txt)" >&2; exit 1; }
"$gif_maker" run/animation.frames run/animation.gif >gif.txt 2>&1 ||
    { echo "FAIL: no GIF: $(cat gif.txt)" >&2; exit 1; }
# Each picture as its file says it is, read by PIL rather than by orbhost.
expected=$("$python" - <<'PYTHON'
from PIL import Image
def size(name):
    return "%dx%d" % Image.open("run/" + name).size
# The page knows the sizes of what the run wrote; the GIF, made after, it shows as it loads.
print("ok image contact_sheet.png %s as written %s" % ((size("contact_sheet.png"),) * 2))
print("ok image animation.gif " + size("animation.gif"))
print("ok click at 0 s shows frame 0: %s as written %s" % ((size("frame_00000.png"),) * 2))
PYTHON
) || exit 1
set --
while IFS= read -r line; do
    set -- "$@" --expect "$line"
done <<LINES
$expected
LINES
exec "$python" "$here/page_check.py" run/report.html screenshot.png "$@"
