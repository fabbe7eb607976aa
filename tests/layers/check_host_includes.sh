#!/bin/sh
# Fails when an include of orbhost's goes against its layers: a file in a folder of orbhost/
# includes from another folder (orbhost/NAME/, host/, formats/) only when one of its
# folder's libraries links orb_NAME, and main.cpp only what orbhost links; no other file
# stands at orbhost's top. The links hold no loop, and batch/ and live/, siblings, link
# neither the other.
# Usage: check_host_includes.sh SOURCE_ROOT LINKS
# LINKS has a line a folder: its name, then every library that it links (main.cpp's line
# names what orbhost links); the build writes it.
set -eu
links=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$1"
status=0

# Each include, as FILE:LINE:#include "HEADER", against the links of FILE's folder.
found=$(find orbhost -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort |
    xargs grep -Hn '^#include "' | awk -F: '
    NR == FNR {
        split($0, word, " ")
        folders[word[1]] = 1
        for (i in word)
            linked[word[1], word[i]] = 1
        next
    }
    {
        depth = split($1, step, "/")
        folder = step[2]
        if (!(folder in folders)) {
            if (!($1 in told))
                print $1 " stands in no folder of the layers"
            told[$1] = 1
            next
        }
        header = $3
        sub(/^[^"]*"/, "", header)
        sub(/".*$/, "", header)
        parts = split(header, to, "/")
        if (parts < 2)
            next
        if (to[1] == "orbhost" && parts == 2) {
            print $1 ":" $2 " includes " header ", which stands in no folder of the layers"
            next
        }
        wanted = to[1] == "orbhost" ? to[2] : to[1]
        if (wanted != folder && !linked[folder, "orb_" wanted])
            print $1 ":" $2 " includes " header ", but " folder (depth > 2 ? "/" : "") \
                " does not link orb_" wanted
    }' "$links" - || true)
if [ -n "$found" ]; then
    echo "orbhost includes across its layers' links:"
    echo "$found"
    status=1
fi

# The folders' links among themselves, as FROM TO pairs.
edges=$(awk '
    NR == FNR { folders[$1] = 1; next }
    {
        for (i = 2; i <= NF; ++i) {
            to = $i
            sub(/^orb_/, "", to)
            if (to in folders && to != $1)
                print $1, to
        }
    }' "$links" "$links")
for pair in "batch live" "live batch"; do
    if printf '%s\n' "$edges" | grep -q -x "$pair"; then
        echo "batch/ and live/ are siblings, but ${pair%% *}/ links orb_${pair##* }"
        status=1
    fi
done
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
    echo "orbhost's folders link in a loop:"
    echo "$loop"
    status=1
fi
exit $status
