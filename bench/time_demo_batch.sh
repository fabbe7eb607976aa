#!/bin/sh
# A batch path of the user's, timed under Wine through each tree's own scripts/orbhost.sh,
# this tree against an older one in interleaved pairs (bench/pairs.sh), the ratio pair by
# pair:
#   sh bench/time_demo_batch.sh [--frames] [TREE [BEFORE]]
# By default the demo with its GIF, as scripts/demo.sh makes it: orbhost flies
# scenarios/demo.scn with --animation 15, then the GIF maker makes the GIF. --frames flies
# the frames only, --every 0 --sheet 0. TREE is this tree unless given; BEFORE, an older
# tree checked out apart (git worktree add --detach ../before COMMIT) with its Windows build
# and GIF maker made, as every tree must have. Both fly this tree's scenario, and write to
# a folder of their own under a temporary one. ORB_PAIRS says how many pairs (5).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/pairs.sh"
path=demo
if [ "${1:-}" = --frames ]; then
    path=frames
    shift
fi
[ $# -le 2 ] || { echo "usage: sh bench/time_demo_batch.sh [--frames] [TREE [BEFORE]]" >&2; exit 2; }
tree=$(cd "${1:-$here}" && pwd)
before=""
[ $# -lt 2 ] || before=$(cd "$2" && pwd)
scenario=$here/scenarios/demo.scn
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for t in "$tree" $before; do
    [ -f "$t/build/win32/bin/orbhost.exe" ] ||
        { echo "time_demo_batch.sh: $t has no Windows build of orbhost" >&2; exit 1; }
    [ "$path" = frames ] || [ -x "$t/build/win32/gif_maker/orb_gif_maker" ] ||
        { echo "time_demo_batch.sh: $t has no GIF maker (build/win32/gif_maker)" >&2; exit 1; }
done

seconds_now() { date +%s.%N; }

# The seconds one run of the path takes in the tree given; a run that fails ends the
# benchmark, with orbhost's own words.
measure() {
    run_tree=$1 out=$work/out
    rm -rf "$out" && mkdir -p "$out"
    orb_pairs_wine_server "$run_tree"
    start=$(seconds_now)
    if [ "$path" = frames ]; then
        (cd "$run_tree" && sh scripts/orbhost.sh --out "$out" --every 0 --sheet 0 "$scenario" \
            </dev/null >/dev/null 2>"$work/errors") || failed "$run_tree"
    else
        (cd "$run_tree" && sh scripts/orbhost.sh --out "$out" --animation 15 "$scenario" \
            </dev/null >/dev/null 2>"$work/errors" &&
            build/win32/gif_maker/orb_gif_maker "$out/animation.frames" "$out/animation.gif" \
                2>"$work/errors") || failed "$run_tree"
    fi
    end=$(seconds_now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
}

failed() {
    echo "time_demo_batch.sh: the run in $1 failed:" >&2
    cat "$work/errors" >&2
    exit 1
}

# A first run of each, not counted, makes a missing Wine prefix and brings Wine's files
# into the cache.
for t in "$tree" $before; do
    measure "$t" >/dev/null
done
echo "$path path, seconds a run:"
orb_pairs_run "${ORB_PAIRS:-5}" measure "$tree" $before
