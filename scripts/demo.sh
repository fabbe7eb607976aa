#!/bin/sh
# The demo: builds the 32-bit Windows DLL and orbhost, flies the demo scenario and the edge
# cases through the real DLL under Wine, and writes the pictures to out/.
set -eu
cd "$(dirname "$0")/.."
. scripts/setup.sh
orb_setup

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target orbhost

rm -f out/frame_*.png out/edge_cases/frame_*.png
sh scripts/orbhost.sh --out out scenarios/demo.scn </dev/null
sh scripts/orbhost.sh --out out/edge_cases --every 1 scenarios/edge_cases.scn </dev/null

echo
echo "The pictures are in out/: the contact sheet out/contact_sheet.png, a frame a second"
echo "as out/frame_NNNNN.png, the plug-in's diagnostic lines in out/plugin.log, and the edge"
echo "cases in out/edge_cases/."
