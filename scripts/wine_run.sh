#!/bin/sh
# Runs a program of the Windows build under Wine as scripts/orbhost.sh and the tests run
# orbhost: in the prefix inside the build (build/win32, or the folder ORB_WIN32_BUILD
# names), with Wine's own messages off, and ends with the program's status:
#   sh scripts/wine_run.sh PROGRAM [ARGUMENTS...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORB_WIN32_BUILD:-$root/build/win32}
if [ $# -eq 0 ]; then
    echo "usage: sh scripts/wine_run.sh PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
if [ ! -f "$1" ]; then
    echo "wine_run.sh: there is no program $1" >&2
    exit 1
fi

. "$root/scripts/wine.sh"
orb_wine_environment "$build/wineprefix"
orb_wine_prefix 2>/dev/null || {
    echo "wine_run.sh: Wine cannot make its prefix in $WINEPREFIX" >&2
    exit 1
}
exec wine "$@"
