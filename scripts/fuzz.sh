#!/bin/sh
# Builds the fuzz preset and runs each fuzz target for a fixed time, starting from its seed
# corpus in tests/fuzz/corpus. What the fuzzer adds is kept in build/fuzz/corpus, and an
# input that breaks a property lands in build/fuzz/crashes and fails the run.
#   sh scripts/fuzz.sh [seconds per target, default 30]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
for target in draw_hook clipper pe_file; do
    mkdir -p "build/fuzz/corpus/$target"
    # A call that does not return within the timeout counts as a crash.
    "build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$target-" \
        "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target" 2>"build/fuzz/$target.log" || {
        tail -n 60 "build/fuzz/$target.log" >&2
        echo "fuzz: $target failed; the input is in build/fuzz/crashes" >&2
        exit 1
    }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log" | tail -n 1)
    pace=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build/fuzz/$target.log" | tail -n 1)
    echo "fuzz: $target ran $runs inputs in $seconds s ($pace a second), no property broken"
done
