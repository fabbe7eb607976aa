#!/bin/sh
# orbhost as a user runs it: exit statuses and one-line messages for bad input, files that
# are complete or absent when writing fails, a folder taken by one run at a time, Ctrl-C.
# usage: sh orbhost_test.sh GROUP WORK-FOLDER ORBHOST-COMMAND...
# The command may start with an emulator (wine); relative paths are the work folder's.
set -u
group=$1
work=$2
shift 2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
case "$*" in *.exe) windows=yes ;; *) windows=no ;; esac

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: runs orbhost; its status in $status, its output in out.txt and err.txt.
run() {
    "$@" </dev/null >out.txt 2>err.txt
    status=$?
}

# expect STATUS TEXT ARGS...: orbhost ends with STATUS, and TEXT is in what it printed.
expect() {
    want=$1 text=$2
    shift 2
    run "$@"
    [ "$status" = "$want" ] || fail "status $status, not $want: $* ($(cat err.txt))"
    cat out.txt err.txt | grep -qF -- "$text" || fail "no '$text' from: $*; it said: $(cat err.txt)"
}

# table COMMAND...: a table of cases, one a line: status | text it prints | arguments.
table() {
    while IFS='|' read -r want text arguments; do
        eval "expect \"\$want\" \"\$text\" \"\$@\" $arguments"
    done
}

# complete_png FILE: the file ends with the PNG's closing chunk.
complete_png() {
    [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ]
}

lines() {
    wc -l <"$1" | tr -d ' '
}

printf 'at 0 pitch 0\nat 0.1 key W\nend 1\n' >short.scn

inputs() {
    mkdir -p a_folder.scn fonts_with_folder/FTASCI10.RAW
    printf 'at 1e18 key W\n' >far.scn
    printf 'rate 30\nend 1e9\n' >long.scn
    printf 'at 0 pitch 0\nat 1 fl\001p 3\n' >control.scn
    printf 'rate 1000\nend 8\n' >many_frames.scn
    printf '\357\273\277at 0 pitch 0\nend 0.1\n' >marked.scn
    printf 'rate 1\nscreen 24 8192\nat 0.5 screen 1024 768\nend 15\n' >tall.scn
    printf 'rate 1\nscreen 1 8192\nend 3\n' >thin.scn
    printf 'rate 1000\nscreen 8192 8192\nend 86400\n' >huge.scn
    printf 'rate 50\nscreen 16 16\nend 20001\n' >long_animation.scn
    if [ "$windows" = yes ]; then system_library=kernel32.dll; else system_library=libm.so.6; fi
    table "$@" <<CASES
0|Exit status:|--help
2|unknown option --bogus|--bogus short.scn
2|more than one scenario: short.scn, other.scn|short.scn other.scn
2|--every: 'x' is not a whole number of at least 0|--every x short.scn
2|cannot open the scenario no-such.scn: No such file or directory|--out o no-such.scn
2|cannot open the scenario a_folder.scn: it is a folder|--out o a_folder.scn
2|cannot read the scenario /dev/zero: it is larger than 16 MB|--out o /dev/zero
2|far.scn:1: time 1e18 is beyond 86400 s (a day)|--out o far.scn
2|long.scn:2: end 1e9 is beyond 86400 s (a day)|--out o long.scn
2|control.scn:2: unknown word 'fl\\x01p'|--out o control.scn
2|a contact sheet of 7000 frames in 4 columns would be|--out o --sheet 7000 many_frames.scn
2|the run would write 86401 pictures of up to 67108864 pixels|--out o huge.scn
2|the animation would have 1000051 frames, more than 1000000|--out o --every 0 --sheet 0 --animation 50 long_animation.scn
2|--animation: '1000' is not a whole number from 0 to 50|--out o --animation 1000 short.scn
2|--out: the value is empty|--out= short.scn
0|31 frames drawn|--out o -- short.scn
1|cannot open no-fonts/FTASCI10.RAW: No such file or directory|--out o --fonts no-fonts short.scn
1|cannot open fonts_with_folder/FTASCI10.RAW: it is a folder|--out o --fonts fonts_with_folder short.scn
1|cannot load plug-in|--out o --plugin $system_library short.scn
0|4 frames drawn|--out o marked.scn
0|16 frames drawn|--out o --every 0 --sheet 16 --columns 16 tall.scn
0|4 frames drawn|--out o --every 0 thin.scn
CASES
    # The scenario stops before anything is written.
    for refused in far.scn huge.scn; do
        run "$@" --out never_made $refused
        [ ! -e never_made ] || fail "a refused scenario $refused made its output folder"
    done
    complete_png o/contact_sheet.png || fail "the sheet of a thin screen is not complete"
}

# An event after the last key frame is delivered: the window opens in the frame after it.
events() {
    printf 'at 0 pitch 0\nat 1.01 key W\n' >late.scn
    expect 0 "32 frames drawn" "$@" --out o --every 0 --sheet 0 late.scn
    [ "$(lines o/frames.csv)" = 33 ] || fail "frames.csv has not a line for each of 32 frames"
    tail -n 1 o/frames.csv | grep -q '^31,1.0333333333333334,.*,key 87,0x100,[0-9.]*$' ||
        fail "the last frame did not get the key or draw the window: $(tail -n 1 o/frames.csv)"
    grep -q '^frame,time_s,pitch_rad,' o/frames.csv || fail "frames.csv has no header"
    grep -q 'DrawHook median [0-9.]* us, worst [0-9.]* us' err.txt || fail "no DrawHook times"
}

# Files of an earlier run go; a second run cannot write into a folder that one is using;
# Ctrl-C stops after the frame being drawn, with every file complete and no animation.
output() {
    printf 'rate 1000\nat 0 pitch 0\nat 0 key W\nat 60 roll 360\n' >long_run.scn
    mkdir -p o/keep_folder
    for file in frame_99999.png frame_99999.png.part first_frame_calls.txt frames.csv \
        animation.frames animation.gif keep.txt frame_1.pngx; do
        echo earlier >"o/$file"
    done
    "$@" --out o --every 50 --sheet 0 --animation 15 long_run.scn </dev/null >/dev/null 2>first.txt &
    first=$!
    waited=0
    while [ ! -e o/frame_00100.png ] && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [ -e o/frame_00100.png ] || fail "the long run wrote no pictures: $(cat first.txt)"
    for file in frame_99999.png frame_99999.png.part first_frame_calls.txt frames.csv \
        animation.frames animation.gif; do
        ! grep -qs earlier "o/$file" || fail "o/$file of an earlier run is still there"
    done
    [ -e o/keep.txt ] && [ -e o/frame_1.pngx ] && [ -d o/keep_folder ] ||
        fail "a file that is not orbhost's was removed"
    expect 1 "another orbhost run is writing into o" "$@" --out o --sheet 0 short.scn

    kill -INT $first
    wait $first
    status=$?
    [ "$status" = 130 ] || fail "Ctrl-C: status $status, not 130 ($(cat first.txt))"
    grep -q 'interrupted after [0-9]* of 60001 frames.*; no contact sheet and no animation' \
        first.txt || fail "Ctrl-C: no line how far it got: $(cat first.txt)"
    [ ! -e o/animation.frames ] || fail "Ctrl-C left the frames of an unfinished animation"
    for picture in o/frame_*.png; do
        complete_png "$picture" || fail "$picture is not complete"
    done
    [ -z "$(ls o | grep '\.part$')" ] || fail "temporary files were left: $(ls o)"
    drawn=$(sed -n 's/.*interrupted after \([0-9]*\) of.*/\1/p' first.txt)
    [ "$(lines o/frames.csv)" = $((drawn + 1)) ] || fail "frames.csv has not $drawn frames"
    [ "$(tail -c 1 o/plugin.log | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "plugin.log ends inside a line"
    [ ! -e o/.orbhost.lock ] || fail "the lock file was left behind"
    expect 0 "frames drawn" "$@" --out o --sheet 0 short.scn
}

# Writing that fails ends the run with status 1, naming the file and the reason, and
# leaves no half-written picture. A link to the full device stands in for a full disk.
# Wine does not always hand on the system's reason, so there any reason will do.
full_disk() {
    if [ "$windows" = yes ]; then full_reason=; else full_reason="No space left on device"; fi
    for file in plugin.log frame_00000.png.part frames.csv.part first_frame_calls.txt.part \
        contact_sheet.png.part animation.frames.part; do
        rm -rf o && mkdir o && ln -s /dev/full "o/$file"
        target=${file%.part}
        expect 1 "cannot write o/$target: $full_reason" "$@" --out o --animation 15 short.scn
        [ "$target" = plugin.log ] || [ ! -e "o/$target" ] || fail "o/$target was left behind"
        [ "$(grep -c . err.txt)" -le 3 ] || fail "more than a line of error: $(cat err.txt)"
    done
}

case "$group" in
inputs) inputs "$@" ;;
events) events "$@" ;;
output) output "$@" ;;
full_disk) full_disk "$@" ;;
*) fail "no group $group" ;;
esac
[ $failures = 0 ] || {
    echo "$failures failed" >&2
    exit 1
}
