#!/bin/sh
# Fails when the plug-in's state object defines writable data that its snapshot does not
# cover: every such datum must be read by CapturePluginState and written by
# RestorePluginState, as the relocations of the compiled functions show. A global added to
# the state but not to the snapshot would let one fuzz input depend on the ones before it.
# Usage: check_state_snapshot.sh OBJDUMP OBJECT
set -eu
objdump=$1
object=$2

data=$("$objdump" -t "$object" | awk '
    $0 ~ /^[0-9a-f]+ / {
        for (i = 2; i <= NF; ++i)
            if ($i ~ /^\.(bss|data|tbss|tdata)/ && $i !~ /^\.data\.rel\.ro/ && $NF !~ /^\./) { print $NF; break }
    }')
[ -n "$data" ] || { echo "check_state_snapshot: no writable data in $object"; exit 1; }

# The symbols each function's relocations name.
referenced() {
    "$objdump" -dr "$object" | awk -v wanted="$1" '
        /^[0-9a-f]+ <.*>:$/ { inside = index($2, wanted) > 0 }
        inside && /R_(X86_64|386)_/ { symbol = $3; sub(/[-+]0x[0-9a-f]+$/, "", symbol); print symbol }' |
        sort -u
}
captured=$(referenced CapturePluginState)
restored=$(referenced RestorePluginState)

status=0
for datum in $data; do
    if ! echo "$captured" | grep -q -x -F "$datum"; then
        echo "check_state_snapshot: $datum in $object is not captured by CapturePluginState"
        status=1
    fi
    if ! echo "$restored" | grep -q -x -F "$datum"; then
        echo "check_state_snapshot: $datum in $object is not restored by RestorePluginState"
        status=1
    fi
done
[ "$status" -ne 0 ] || echo "check_state_snapshot: the snapshot covers" $data
exit $status
