#!/bin/sh
# Prints which of the plug-in's folders include which: a line for each pair of folders,
# followed by the includes that make it.
set -eu
cd "$(dirname "$0")/.."
for folder in shell raster window display instruments; do
    grep -H '^#include "' "$folder"/*.h "$folder"/*.cpp
done | sed 's|^\([a-z]*\)/\([^:]*\):#include "\([a-z]*\)/\([^"]*\)"$|\1 \3 \1/\2 \3/\4|' |
    awk '$1 != $2' | sort | awk '
    { edge = $1 " -> " $2 }
    edge != last { print edge; last = edge }
    { print "    " $3 " -> " $4 }'
