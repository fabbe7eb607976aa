#!/bin/sh
# Fails when an include goes against the plug-in's layering: the raster knows nothing of
# the layers above it, the instruments take from the window layer only its geometry, and
# only the file that defines the plug-in's state includes the record of all of it.
# Usage: check_includes.sh SOURCE_ROOT
set -eu
cd "$1"
status=0
report() {
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2"
        status=1
    fi
}
report "raster/ includes another layer" \
    "$(grep -H '^#include "' raster/* | grep -v '#include "raster/' || true)"
report "instruments/ includes window/ for more than its geometry" \
    "$(grep -H '^#include "window/' instruments/* | grep -v 'window/display_geometry.h' || true)"
report "shell/plugin_state.h is included by a layer" \
    "$(grep -H '^#include "shell/plugin_state.h"' shell/* raster/* window/* display/* instruments/* |
        grep -v '^shell/plugin_state.cpp:' || true)"
exit $status
