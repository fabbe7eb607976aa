#!/bin/sh
# Builds and runs every test: both presets, the 32-bit Windows one on the real DLL under
# Wine, then the sanitizer, memory-check and fuzzing runs.
set -eu
cd "$(dirname "$0")/.."
. scripts/setup.sh
orb_setup

for preset in native win32; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# The whole native suite again with AddressSanitizer and UndefinedBehaviorSanitizer, then
# under valgrind memcheck.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
sh scripts/memcheck.sh build/native

# Each fuzz target for a short fixed time; README's Fuzzing section has the longer run.
sh scripts/fuzz.sh 30
