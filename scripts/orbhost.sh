#!/bin/sh
# Runs the Windows build's orbhost under Wine with every argument passed on, and ends with
# orbhost's exit status:
#   sh scripts/orbhost.sh [orbhost options] SCENARIO
# Paths in the arguments are taken from the folder it is started in. The build is
# build/win32, or the folder ORB_WIN32_BUILD names; Wine's prefix is the one its tests
# use, inside it (scripts/wine.sh sets it up).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORB_WIN32_BUILD:-$root/build/win32}
program=$build/bin/orbhost.exe
if [ ! -f "$program" ]; then
    echo "orbhost.sh: the Windows build has no orbhost yet; make it with" \
        "'cmake --preset win32 && cmake --build --preset win32 --target orbhost'" >&2
    exit 1
fi

. "$root/scripts/wine.sh"
orb_wine_environment "$build/wineprefix"
orb_wine_prefix 2>/dev/null || {
    echo "orbhost.sh: Wine cannot make its prefix in $WINEPREFIX" >&2
    exit 1
}
exec wine "$program" "$@"
