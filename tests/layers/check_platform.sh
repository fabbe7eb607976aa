#!/bin/sh
# Fails when host code asks which platform it is built for outside the platform files: the
# host's functions that differ between Windows and POSIX live in host/platform, one file a
# platform, and the live window in its own per-platform files; the build chooses the file.
# Usage: check_platform.sh SOURCE_ROOT
set -eu
cd "$1"
found=$(grep -rln '_WIN32' host orbhost formats tools tests/support |
    grep -v -e '^host/platform/platform_[a-z0-9]*\.cpp$' -e '^orbhost/live/live_window_[a-z0-9]*\.cpp$' ||
    true)
if [ -n "$found" ]; then
    echo "_WIN32 outside the platform files:"
    echo "$found"
    exit 1
fi
