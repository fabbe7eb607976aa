#!/bin/sh
# Checks that a DLL loads on Windows XP: it imports only from kernel32 and msvcrt, and only
# functions that XP's versions of them export, as listed in the allowlist (orbhost check reads
# the same list). A function that only later Windows versions have would stop the DLL from
# loading there.
#   check_xp_imports.sh OBJDUMP DLL ALLOWLIST
set -eu
objdump=$1
dll=$2
allowlist=$3
fail() { echo "check_xp_imports: $*" >&2; exit 1; }

# "dll function" for every import, the DLL's name in lower case; by ordinal, "#n".
imports=$("$objdump" -p "$dll" | awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    /^\tvma:/ { next }
    /^$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, (NF >= 3 ? $3 : "#" $2) }')
[ -n "$imports" ] || fail "no imports found in $dll"

unknown=$(echo "$imports" | grep -v -x -F -f "$allowlist" || true)
[ -z "$unknown" ] || fail "imports that Windows XP lacks or that are not checked yet:
$unknown"
printf "check_xp_imports: all %s imports are in XP's kernel32 and msvcrt\n" "$(echo "$imports" | wc -l)"
