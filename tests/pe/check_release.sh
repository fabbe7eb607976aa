#!/bin/sh
# Checks that the DLL is the lean, reproducible one a user copies: no debug sections, a
# zero time stamp in its file header and export directory, and no folder of the machine
# that built it anywhere in the file.
#   check_release.sh OBJDUMP DLL FOLDER...
set -eu
objdump=$1
dll=$2
shift 2
fail() { echo "check_release: $*" >&2; exit 1; }

sections=$("$objdump" -h "$dll")
if echo "$sections" | grep -q ' \.debug_'; then
    fail "the DLL carries debug sections"
fi

# The file header's time stamp is the second word after the "PE\0\0" signature, whose
# offset the DOS header holds at 0x3C.
word_at() { od -A n -t u4 -j "$1" -N 4 "$dll" | tr -d ' '; }
header=$(word_at 60)
stamp=$(word_at $((header + 8)))
[ "$stamp" = 0 ] || fail "the file header's time stamp is $stamp, not 0"
"$objdump" -p "$dll" | grep -Eq '^Time/Date stamp[[:space:]]+0$' ||
    fail "the export directory has a time stamp"

for folder in "$@"; do
    if grep -a -q -F "$folder" "$dll"; then
        fail "the DLL names the build machine's folder $folder"
    fi
done
echo "check_release: no debug sections, time stamps 0, none of the folders $* in the DLL"
