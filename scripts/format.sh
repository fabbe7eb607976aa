#!/bin/sh
# Formats every C++ file that git tracks with clang-format and the repository's
# .clang-format, in place:
#   sh scripts/format.sh            formats the files that need it and names them
#   sh scripts/format.sh --check    changes nothing; names the files that are not formatted
#                                   and fails if there is any
set -eu
cd "$(dirname "$0")/.."
check=no
case ${1-} in
"") ;;
--check) check=yes ;;
*)
    echo "usage: sh scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
command -v clang-format >/dev/null || {
    echo "format: clang-format is not installed" >&2
    exit 1
}
files=$(git ls-files -- '*.cpp' '*.h') || {
    echo "format: cannot list the files that git tracks" >&2
    exit 1
}

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
unformatted=0
set -f
IFS='
'
for file in $files; do
    clang-format --style=file "$file" >"$formatted"
    cmp -s "$formatted" "$file" && continue
    unformatted=$((unformatted + 1))
    if [ "$check" = yes ]; then
        echo "format: $file is not formatted"
    else
        cat "$formatted" >"$file"
        echo "format: formatted $file"
    fi
done

count=$(echo "$files" | wc -l)
if [ "$check" = no ]; then
    echo "format: $unformatted of $count files needed formatting"
elif [ "$unformatted" -gt 0 ]; then
    echo "format: $unformatted of $count files are not formatted; 'sh scripts/format.sh' formats them" >&2
    exit 1
else
    echo "format: all $count files are formatted"
fi
