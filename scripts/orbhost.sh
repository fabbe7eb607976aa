#!/bin/sh
# Runs the Windows build's orbhost under Wine with every argument passed on, and ends with
# orbhost's exit status (TERM and HUP are handed on as Ctrl-C):
#   sh scripts/orbhost.sh [orbhost options] SCENARIO
# Paths in the arguments are taken from the folder it is started in. Wine's prefix is the
# one the Windows build's tests use, inside the build tree, and is made once, quietly, with
# no installer asked for; Wine's own messages are off, and it writes no menu entries into
# the home folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/win32/bin/orbhost.exe
if [ ! -f "$program" ]; then
    echo "orbhost.sh: the Windows build has no orbhost yet; make it with" \
        "'cmake --preset win32 && cmake --build --preset win32 --target orbhost'" >&2
    exit 1
fi

export WINEPREFIX="$root/build/win32/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "orbhost.sh: Wine cannot make its prefix in $WINEPREFIX" >&2
    exit 1
fi
# Wine ends its program on TERM and HUP with no event that the program can catch, which
# would cut a live flight's recording off; they are handed on as Ctrl-C, which finishes
# it. Ctrl-C from the terminal reaches Wine itself, as the shell's process group does.
wine "$program" "$@" &
pid=$!
trap 'kill -INT "$pid" 2>/dev/null' TERM HUP
trap ':' INT
status=0
while :; do
    wait "$pid" && status=0 || status=$?
    kill -0 "$pid" 2>/dev/null || break
done
exit "$status"
