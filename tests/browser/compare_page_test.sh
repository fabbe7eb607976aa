#!/bin/sh
# orbhost compare's page in a browser: pictures drawn by hand with a known number of pixels
# apart, compared with --report; the page is opened in headless Chromium, which must show
# every picture at its size, flip each toggle, run no script in error, and show as many
# magenta pixels in each difference as the pictures were made apart.
# usage: sh compare_page_test.sh WORK-FOLDER PYTHON ORBHOST-COMMAND...
set -u
work=$1 python=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/expected" "$work/actual" && cd "$work" || exit 1

"$python" - <<'PYTHON' || exit 1
from PIL import Image
def picture(path, width=40, height=30, changed=()):
    image = Image.new("RGB", (width, height), (90, 120, 150))
    for x, y in changed:
        image.putpixel((x, y), (200, 40, 40))
    image.save(path)
picture("expected/same.png"); picture("actual/same.png")
# A block of 5 x 3 pixels changed: 15 differ.
picture("expected/block.png")
picture("actual/block.png", changed=[(x, y) for x in range(10, 15) for y in range(4, 7)])
# Two columns more on the actual side: 2 x 30 = 60 pixels that only it has.
picture("expected/wider.png"); picture("actual/wider.png", width=42)
# One pixel, under a name that the page must escape and keep whole.
picture("expected/it's #1 & 50%.png")
picture("actual/it's #1 & 50%.png", changed=[(39, 29)])
picture("expected/gone.png")
# Wider than the window: its difference, the third picture across, is far to the right,
# where the page must reach for it to be seen.
picture("expected/long.png", width=1000, height=10)
picture("actual/long.png", width=1000, height=10, changed=[(995, 5), (996, 5)])
PYTHON

"$@" compare expected actual --report page/compare.html >out.txt 2>err.txt
status=$?
[ $status = 1 ] || { echo "FAIL: compare ended with $status, not 1: $(cat out.txt err.txt)" >&2; exit 1; }
exec "$python" "$here/page_check.py" page/compare.html screenshot.png \
    --expect "note pairs 6" --expect "ok toggle block.png" --expect "ok toggle wider.png" \
    --expect "ok toggle it's #1 & 50%.png" --expect "ok image gone.png 40x30 as written 40x30" \
    --difference block.png=15 --difference wider.png=60 --difference "it's #1 & 50%.png=1" \
    --difference long.png=2
