#!/bin/sh
# Fails when a file entry of the fuzz build's ignorelists names no source file of the tree.
# The lists are read by the compiler, which says nothing of an entry that matches nothing:
# a file that moves out of an entry's reach quietly gets back the coverage callbacks or the
# sanitizer checks that the entry was there to leave out.
# Usage: check_ignorelists.sh SOURCE_ROOT LIST...
set -euf
root=$1
shift
sources=$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) -print)
newline='
'
status=0
for list in "$@"; do
    # An entry is src:PATTERN, with an optional =CATEGORY; the pattern is matched against
    # the whole path the compiler is given.
    patterns=$(sed -n 's/^src:\([^=]*\).*$/\1/p' "$list" | sort -u)
    IFS=$newline
    for pattern in $patterns; do
        matched=false
        for source in $sources; do
            case $source in
            $pattern)
                matched=true
                break
                ;;
            esac
        done
        if ! $matched; then
            echo "check_ignorelists: src:$pattern in $list names no source file"
            status=1
        fi
    done
    unset IFS
done
exit $status
