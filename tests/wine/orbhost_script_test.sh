#!/bin/sh
# scripts/orbhost.sh as the README uses it: orbhost's exit status comes back, its own lines
# are all that shows, and Wine writes nothing into the home directory.
#   sh orbhost_script_test.sh SOURCE-FOLDER SCRATCH-FOLDER
set -u
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/home"
cd "$scratch" || exit 1
printf 'end 0.1\n' >short.scn
failed=0

# Runs the script, in a home of its own, with the arguments after the expected status:
# 0, or "failure" for any other.
expect_status() {
    expected=$1
    shift
    HOME="$scratch/home" sh "$source/scripts/orbhost.sh" "$@" >stdout.txt 2>stderr.txt
    status=$?
    case $expected/$status in
    0/0 | failure/[1-9]*) ;;
    *)
        echo "orbhost.sh $*: status $status, expected $expected" >&2
        failed=1
        ;;
    esac
    if grep -v '^orbhost: ' stderr.txt >/dev/null; then
        echo "orbhost.sh $*: lines that are not orbhost's:" >&2
        grep -v '^orbhost: ' stderr.txt >&2
        failed=1
    fi
}

expect_status 0 --out out --every 0 --sheet 0 short.scn
expect_status failure no-such-folder/none.scn
[ -s stderr.txt ] || {
    echo "orbhost.sh: no message for a missing scenario" >&2
    failed=1
}
# TERM is handed on as Ctrl-C: orbhost stops after the frame being drawn, says so, and ends
# with the status of an interrupt.
printf 'screen 64 64\nend 3600\n' >long.scn
HOME="$scratch/home" sh "$source/scripts/orbhost.sh" --out long --every 1 --sheet 0 long.scn \
    >stdout.txt 2>stderr.txt &
script=$!
sleep 4
kill -TERM "$script"
wait "$script"
status=$?
if [ "$status" != 130 ] || ! grep -q '^orbhost: interrupted after' stderr.txt; then
    echo "orbhost.sh: TERM gave status $status and said: $(cat stderr.txt)" >&2
    failed=1
fi
if [ -n "$(ls -A home)" ]; then
    echo "orbhost.sh: Wine wrote into the home directory:" $(ls -A home) >&2
    failed=1
fi
exit "$failed"
