#!/bin/sh
# The live window's share of a core: the Windows build's orbhost --live under Wine, on an X
# server of its own (Xvfb) in a Wine desktop, flies bench/banked_flight.scn (rate 60,
# banked 60 degrees), and the CPU ticks of its processes are counted over 10 seconds after
# it settles: orbhost's own, the Wine server's, the prefix's other Wine programs' (the
# desktop among them) and the X server's, each as a share of a core. This tree against an
# older one in interleaved pairs (bench/pairs.sh), orbhost's share compared pair by pair:
#   sh bench/live_cpu.sh [TREE [BEFORE]]
# TREE is this tree unless given; each tree flies this tree's scenario in its own Windows
# build and Wine prefix. ORB_PAIRS says how many pairs (3).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/pairs.sh"
. "$here/scripts/wine.sh"
[ $# -le 2 ] || { echo "usage: sh bench/live_cpu.sh [TREE [BEFORE]]" >&2; exit 2; }
tree=$(cd "${1:-$here}" && pwd)
before=""
[ $# -lt 2 ] || before=$(cd "$2" && pwd)
scenario=$here/bench/banked_flight.scn
seconds=10
hertz=$(getconf CLK_TCK)
for t in "$tree" $before; do
    [ -f "$t/build/win32/bin/orbhost.exe" ] ||
        { echo "live_cpu.sh: $t has no Windows build of orbhost" >&2; exit 1; }
done

# The user and system ticks of the processes given.
ticks() {
    for pid in "$@"; do
        awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0
    done | awk '{ t += $1 } END { print t + 0 }'
}

# The processes of this user whose environment names the Wine prefix given: its server and
# its programs.
wine_processes() {
    for dir in /proc/[0-9]*; do
        { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$1" || continue
        echo "${dir#/proc/}"
    done
}

share() { awk -v t="$1" -v all="$((seconds * hertz))" 'BEGIN { printf "%.1f", 100 * t / all }'; }

# orbhost's share of a core in the tree given, then the Wine server's, the other Wine
# programs' and the X server's.
measure() (
    work=$(mktemp -d)
    xvfb_pid="" wine_pid="" orbhost_pid=""
    stop() {
        [ -z "$orbhost_pid" ] || kill "$orbhost_pid" 2>/dev/null || true
        [ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null || true
        # The prefix's server ends with its last program; the next measure starts afresh.
        timeout 20 wineserver -w 2>/dev/null || true
        [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
        rm -rf "$work"
    }
    trap stop EXIT
    orb_wine_environment "$1/build/win32/wineprefix"
    orb_wine_prefix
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
    wine explorer /desktop=live-cpu,1280x1000 "$(winepath -w "$1/build/win32/bin/orbhost.exe")" \
        --live "$(winepath -w "$scenario")" >/dev/null 2>&1 &
    wine_pid=$!
    window=$(timeout 30 xdotool search --sync --name '^orbhost' | head -n 1)
    orbhost_pid=$(xdotool getwindowpid "$window")
    sleep 3
    server="" others=""
    for pid in $(wine_processes "$WINEPREFIX"); do
        [ "$pid" != "$orbhost_pid" ] || continue
        case $(cat "/proc/$pid/comm" 2>/dev/null) in
        wineserver*) server="$server $pid" ;;
        *) others="$others $pid" ;;
        esac
    done
    # shellcheck disable=SC2086
    set -- "$(ticks "$orbhost_pid")" "$(ticks $server)" "$(ticks $others)" \
        "$(ticks "$xvfb_pid")"
    sleep "$seconds"
    # shellcheck disable=SC2086
    set -- $(($(ticks "$orbhost_pid") - $1)) $(($(ticks $server) - $2)) \
        $(($(ticks $others) - $3)) $(($(ticks "$xvfb_pid") - $4))
    echo "$(share "$1") % (Wine server $(share "$2") %, other Wine programs $(share "$3") %," \
        "X server $(share "$4") %)"
)

echo "live window, rate 60, 60-degree bank: orbhost's share of a core over $seconds s"
orb_pairs_run "${ORB_PAIRS:-3}" measure "$tree" $before
