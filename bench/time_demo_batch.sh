#!/bin/sh
# The demo's batch run with its GIF, timed: orbhost flies the demo under Wine with
# --animation 15 and the GIF maker makes the GIF, as scripts/demo.sh does. Each tree given
# (the current one by default) must have its Windows build made; the trees run in turn,
# REPETITIONS times (5 unless ORB_REPETITIONS says), and each one's median is printed.
#   sh bench/time_demo_batch.sh [TREE ...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$here"
repetitions=${ORB_REPETITIONS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds_now() { date +%s.%N; }

run() {
    tree=$1 out=$2
    rm -rf "$out" && mkdir -p "$out"
    start=$(seconds_now)
    (cd "$tree" && sh scripts/orbhost.sh --out "$out" --animation 15 scenarios/demo.scn \
        </dev/null >/dev/null 2>&1 &&
        build/win32/gif_maker/orb_gif_maker "$out/animation.frames" "$out/animation.gif" 2>/dev/null)
    end=$(seconds_now)
    echo "$end - $start" | bc
}

n=0
for tree in "$@"; do
    n=$((n + 1))
    : >"$work/times.$n"
done
for r in $(seq "$repetitions"); do
    n=0
    for tree in "$@"; do
        n=$((n + 1))
        run "$tree" "$work/out.$n" >>"$work/times.$n"
    done
done
n=0
for tree in "$@"; do
    n=$((n + 1))
    median=$(sort -n "$work/times.$n" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
    printf '%s: median %.2f s of %s runs (%s)\n' "$tree" "$median" "$repetitions" \
        "$(sort -n "$work/times.$n" | tr '\n' ' ')"
done
