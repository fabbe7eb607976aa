#!/usr/bin/env python3
"""Opens one of orbhost's pages in headless Chromium and checks what a person would see.

The page's own self-test records its findings in <pre id="self-test">, which the dump of
the page after its scripts ran reads: every image loaded at the size it was written, no
script error, the page's own checks (a toggle, a click on a plot). The screenshot, taken at
one screen pixel a CSS pixel over the whole page, is checked for the plots' line pixels and
for the magenta pixels of each difference picture.

usage: page_check.py PAGE SCREENSHOT [--expect TEXT]... [--difference NAME=PIXELS]...
"""
import argparse
import html
import os
import re
import subprocess
import sys

from PIL import Image

# A plot's line crosses its area from side to side: each column holds at least one pixel of
# it, bar the few that a mark or a level drawn over it may cover.
LINE_COLUMNS = 0.8
MAGENTA = (255, 0, 255)

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def chromium(page, *options):
    command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--force-device-scale-factor=1", "--virtual-time-budget=10000", *options,
               "file://" + os.path.abspath(page)]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        sys.exit("chromium failed (%d): %s" % (done.returncode, done.stderr[-2000:]))
    return done.stdout


def self_test(page):
    dom = chromium(page, "--dump-dom")
    found = re.search(r'<pre id="self-test"([^>]*)>(.*?)</pre>', dom, re.S)
    result = re.search(r'data-result="(\w+)"', found.group(1)) if found else None
    if result is None:
        sys.exit("the page's self-test did not finish: " + (found.group(0)[:300] if found else
                                                           "no <pre id=\"self-test\">"))
    lines = html.unescape(found.group(2)).splitlines()
    for line in lines:
        if line.startswith("FAIL"):
            fail("self-test: " + line)
    if result.group(1) != "pass":
        fail("the self-test's result is " + result.group(1))
    return dom, lines


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def count(picture, box, wanted):
    left, top, width, height = box
    pixels = picture.load()
    return sum(1 for y in range(max(top, 0), min(top + height, picture.height))
               for x in range(max(left, 0), min(left + width, picture.width))
               if pixels[x, y][:3] == wanted)


def check_screenshot(page, screenshot, lines, differences):
    size = next((l.split()[2] for l in lines if l.startswith("note page ")), None)
    if size is None:
        fail("the self-test did not tell the page's size")
        return
    width, height = (int(n) for n in size.split("x"))
    chromium(page, "--screenshot=" + os.path.abspath(screenshot),
             "--window-size=%d,%d" % (max(width, 800), min(height, 16000)))
    picture = Image.open(screenshot).convert("RGB")
    for line in lines:
        words = line.split()
        if words[:2] == ["note", "plot"]:
            name, box, colours = words[2], [int(n) for n in words[3:7]], words[7:]
            if not colours:
                fail("plot %s has no line" % name)
            for line_colour in colours:
                seen = count(picture, box, colour(line_colour))
                if seen < LINE_COLUMNS * box[2]:
                    fail("plot %s: %d pixels of its %s line in %d columns" %
                         (name, seen, line_colour, box[2]))
        if words[:2] == ["note", "difference"]:
            box, name = [int(n) for n in words[2:6]], " ".join(words[7:])
            seen = count(picture, box, MAGENTA)
            if name in differences and seen != differences[name]:
                fail("difference of %s: %d magenta pixels on the screen, not %d" %
                     (name, seen, differences[name]))
            differences.pop(name, None)
    for name in differences:
        fail("no difference picture of %s on the page" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("screenshot")
    parser.add_argument("--expect", action="append", default=[],
                        help="a line of the self-test's findings that must be there")
    parser.add_argument("--difference", action="append", default=[],
                        help="NAME=PIXELS: the magenta pixels of that pair's difference")
    options = parser.parse_args()
    _, lines = self_test(options.page)
    for wanted in options.expect:
        if wanted not in lines:
            fail("no '%s' among the self-test's findings:\n  %s" % (wanted, "\n  ".join(lines)))
    differences = {}
    for item in options.difference:
        name, pixels = item.rsplit("=", 1)
        differences[name] = int(pixels)
    check_screenshot(options.page, options.screenshot, lines, differences)
    if failures:
        sys.exit("%d failed" % len(failures))


main()
