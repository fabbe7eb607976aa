#!/bin/sh
# Prints which folders include which: the plug-in's, then the host program's (each folder
# of orbhost/, and host/ and formats/ as it takes from them): a line for each pair of
# folders, followed by the includes that make it.
set -eu
cd "$(dirname "$0")/.."
graph() {
    sed 's|^\([^:]*\):#include "\([^"]*\)"$|\1 \2|' | awk '
        function folder(path, parts, step) {
            parts = split(path, step, "/")
            return step[1] == "orbhost" && parts > 2 ? step[1] "/" step[2] : step[1]
        }
        index($2, "/") { print folder($1), folder($2), $1, $2 }' |
        awk '$1 != $2' | sort | awk '
        { edge = $1 " -> " $2 }
        edge != last { print edge; last = edge }
        { print "    " $3 " -> " $4 }'
}
for folder in shell raster window display instruments; do
    grep -H '^#include "' "$folder"/*.h "$folder"/*.cpp
done | graph
find orbhost -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs grep -H '^#include "' | graph
