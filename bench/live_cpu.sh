#!/bin/sh
# The live window's share of a core: the Windows build's orbhost --live under Wine on an X
# server of its own (Xvfb) flies bench/banked_flight.scn, rate 60 in a 60-degree bank, and
# the orbhost process's CPU ticks are counted over 10 seconds after it settles.
#   sh bench/live_cpu.sh [TREE]      (the current tree by default; its Windows build made)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:-$here}" && pwd)
scenario=$here/bench/banked_flight.scn
work=$(mktemp -d)
export WINEPREFIX="$tree/build/win32/wineprefix" WINEDEBUG=-all
xvfb_pid="" wine_pid="" orbhost_pid=""
stop() {
    [ -z "$orbhost_pid" ] || kill "$orbhost_pid" 2>/dev/null || true
    [ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
tries=100
until [ -s "$work/display" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "live_cpu.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
wine explorer /desktop=live-cpu,1280x1000 "$(winepath -w "$tree/build/win32/bin/orbhost.exe")" \
    --live "$(winepath -w "$scenario")" >/dev/null 2>&1 &
wine_pid=$!
window=$(timeout 30 xdotool search --sync --name '^orbhost' | head -n 1)
orbhost_pid=$(xdotool getwindowpid "$window")
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$orbhost_pid/stat"; }
hertz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
echo "$tree: orbhost used $((after - before)) ticks of $((10 * hertz)) in 10 s:" \
    "$(echo "scale=1; 100 * ($after - $before) / (10 * $hertz)" | bc) % of a core"
