#!/bin/sh
# Checks the built DLL as a host's loader sees it: the module name in its export
# directory, exactly the five undecorated exports, and only system DLLs imported.
set -eu
objdump=$1
dll=$2
dump=$("$objdump" -p "$dll")
fail() { echo "check_dll: $*" >&2; exit 1; }

echo "$dump" | grep -Eq '^Name[[:space:]]+[0-9a-f]+ ORB-1\.0\.dll$' ||
    fail "the export directory does not name the module ORB-1.0.dll"

exports=$(echo "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
expected="DLLGetReferenceNumber DLLGetSDKVersion DLLInit DLLInitPrivate DLLKill "
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"

imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u |
    tr '\n' ' ')
for dll_name in $imports; do
    case $dll_name in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
    *) fail "imports $dll_name, which a Windows installation need not have" ;;
    esac
done
echo "check_dll: module ORB-1.0.dll, exports: $exports; imports: $imports"
