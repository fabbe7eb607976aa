#!/bin/sh
# The user's three paths side by side with an older tree, as the performance page gives
# them: the demo with its GIF and the frames only (bench/time_demo_batch.sh), then the live
# window at rate 60 in a 60-degree bank (bench/live_cpu.sh), each in interleaved pairs:
#   sh bench/user_paths.sh BEFORE [TREE]
# BEFORE is the older tree, checked out apart with its Windows build and GIF maker made;
# TREE is this one unless given. ORB_PAIRS says how many pairs of each (5 and 3).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: sh bench/user_paths.sh BEFORE [TREE]" >&2; exit 2; }
before=$1 tree=${2:-$here}
sh "$here/bench/time_demo_batch.sh" "$tree" "$before"
echo
sh "$here/bench/time_demo_batch.sh" --frames "$tree" "$before"
echo
sh "$here/bench/live_cpu.sh" "$tree" "$before"
