#!/bin/sh
# The demo: builds the 32-bit Windows DLL and orbhost, flies the demo scenario and the edge
# cases through the real DLL under Wine, and writes the pictures to out/.
set -eu
cd "$(dirname "$0")/.."
. scripts/setup.sh
orb_setup

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target orbhost orb_gif_maker

rm -f out/frame_*.png out/edge_cases/frame_*.png
sh scripts/orbhost.sh --out out --animation 15 scenarios/demo.scn </dev/null
# The animation's frames, from the real DLL, become a GIF on this machine.
build/win32/gif_maker/orb_gif_maker out/animation.frames out/animation.gif
rm out/animation.frames
sh scripts/orbhost.sh --out out/edge_cases --every 1 scenarios/edge_cases.scn </dev/null

echo
echo "The pictures are in out/: the animation out/animation.gif, the contact sheet"
echo "out/contact_sheet.png, a frame a second as out/frame_NNNNN.png, the plug-in's diagnostic"
echo "lines in out/plugin.log, and the edge cases in out/edge_cases/."
