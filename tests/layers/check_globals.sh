#!/bin/sh
# Fails when an object of the plug-in other than shell/plugin_state.cpp's defines writable
# data: the plug-in's state must stay in the one file whose capture and restore list all
# of it. Read-only data, relocated or not, may live anywhere.
# Usage: check_globals.sh OBJDUMP OBJECT...
set -eu
objdump=$1
shift
status=0
for object in "$@"; do
    case "$object" in
    */plugin_state.cpp.o) continue ;;
    esac
    found=$("$objdump" -t "$object" | awk '
        $0 ~ /^[0-9a-f]+ / {
            for (i = 2; i <= NF; ++i)
                if ($i ~ /^\.(bss|data|tbss|tdata)/ && $i !~ /^\.data\.rel\.ro/ && $NF !~ /^\./) { print $NF; break }
        }')
    if [ -n "$found" ]; then
        echo "writable data outside shell/plugin_state.cpp, in $object:" $found
        status=1
    fi
done
exit $status
