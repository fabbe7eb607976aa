#!/bin/sh
# Builds and runs every test, stage by stage: the formatting check, both presets (the
# 32-bit Windows one on the real DLL under Wine), the sanitizer, memory-check and fuzzing
# runs, and the docs' commands. Each stage's output goes to its log in build/logs/; the
# terminal shows one line a stage and, if a stage fails, the end of its log. It stops at the first stage that fails,
# and the last line is the verdict on every stage.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
. scripts/stage.sh

log_dir=build/logs
stages="setup format native win32 asan memcheck fuzz docs"

stage_setup() { orb_setup; }
stage_format() { sh scripts/format.sh --check; }
stage_native() { build_and_test native; }
stage_win32() { build_and_test win32; }
# The whole native suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
stage_asan() { build_and_test asan; }
# The native suite under valgrind memcheck.
stage_memcheck() { sh scripts/memcheck.sh build/native; }
# Each fuzz target for a short fixed time; README's Fuzzing section has the longer run.
stage_fuzz() { sh scripts/fuzz.sh 30; }
# Every command of the README and docs/ as a reader runs it, the demo among them.
stage_docs() { ctest --preset docs-commands; }

build_and_test() {
    cmake --preset "$1"
    cmake --build --preset "$1"
    ctest --preset "$1"
}

# Joins its arguments with commas.
listed() {
    echo "$*" | sed 's/ /, /g'
}

mkdir -p "$log_dir" || exit 1
passed="" failed="" not_run=""
for stage in $stages; do
    if [ -n "$failed" ]; then
        not_run="$not_run $stage"
        continue
    fi
    run_stage test "$stage" "$log_dir/$stage.log" passed
    if [ "$?" -eq 0 ]; then
        passed="$passed $stage"
        continue
    fi
    failed=$stage
done

if [ -z "$failed" ]; then
    echo "test: all stages passed: $(listed $passed)"
    exit 0
fi
verdict="test: FAILED at $failed"
[ -n "$passed" ] && verdict="$verdict; passed: $(listed $passed)"
[ -n "$not_run" ] && verdict="$verdict; not run: $(listed $not_run)"
echo "$verdict"
exit 1
