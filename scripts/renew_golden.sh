#!/bin/sh
# Renews the pictures that the tests hold the build to. The golden pictures of the edge
# cases, tests/golden/edge_cases/: flies scenarios/edge_cases.scn through the real DLL
# under Wine as the demo does, a picture of every frame, names what changed against the
# pictures there now (with diff pictures in build/logs/golden_renewal/) and puts the new
# pictures in their place. The README's guide to the display, docs/hud_guide.png: the one
# the native build makes. Commit them with the change that made them differ.
#   sh scripts/renew_golden.sh
set -eu
cd "$(dirname "$0")/.."
. scripts/setup.sh
orb_setup

cmake --preset native >/dev/null
cmake --build --preset native --target orb_hud_guide_picture
if cmp -s build/native/docs/hud_guide.png docs/hud_guide.png; then
    echo "renew_golden: docs/hud_guide.png is as it was"
else
    cp build/native/docs/hud_guide.png docs/hud_guide.png
    echo "renew_golden: docs/hud_guide.png renewed"
fi

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target orbhost

golden=tests/golden/edge_cases
fresh=build/golden_renewal
rm -rf "$fresh" build/logs/golden_renewal
sh scripts/orbhost.sh --out "$fresh" --every 1 scenarios/edge_cases.scn </dev/null
status=0
sh scripts/orbhost.sh compare "$golden" "$fresh" --diff build/logs/golden_renewal </dev/null ||
    status=$?
case $status in
0)
    echo "renew_golden: the golden pictures are as they were"
    exit 0
    ;;
1) ;;
*) exit "$status" ;;
esac
rm -f "$golden"/*.png
cp "$fresh"/*.png "$golden"/
echo "renew_golden: $golden renewed; 'git status $golden' shows the pictures that changed"
