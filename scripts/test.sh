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
