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

# wait_until TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds, for
# at most TENTHS tries.
wait_until() {
    tries=$1
    shift
    until "$@" || [ "$tries" -le 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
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
    truncate -s 17M big.scn
    if [ "$windows" = yes ]; then system_library=kernel32.dll; else system_library=libm.so.6; fi
    table "$@" <<CASES
0|Exit status:|--help
2|unknown option --bogus|--bogus short.scn
2|more than one scenario: short.scn, other.scn|short.scn other.scn
2|--every: 'x' is not a whole number of at least 0|--every x short.scn
2|cannot open the scenario no-such.scn: No such file or directory|--out o no-such.scn
2|cannot open the scenario a_folder.scn: it is a folder|--out o a_folder.scn
2|cannot read the scenario big.scn: it is larger than 16 MB|--out o big.scn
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
    # A file that is no module at all: no insert of the system's message is left unfilled;
    # Windows's reason names the file ("Bad EXE format for PATH").
    echo "no module" >text.dll
    expect 1 "cannot load plug-in" "$@" --out o --plugin text.dll short.scn
    ! grep -q '%[0-9]' err.txt || fail "the reason has an unfilled insert: $(cat err.txt)"
    [ "$windows" = no ] || [ "$(grep -o 'text\.dll' err.txt | wc -l)" -ge 2 ] ||
        fail "the reason does not name the file: $(cat err.txt)"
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
    tail -n 1 o/frames.csv | grep -q '^31,1.0333333333333334,.*,key 87,0x100,[0-9.]*,[0-9.]*,[0-9.]*$' ||
        fail "the last frame did not get the key or draw the window: $(tail -n 1 o/frames.csv)"
    grep -q '^frame,time_s,pitch_rad,' o/frames.csv || fail "frames.csv has no header"
    grep -q 'DrawHook median [0-9.]* us, worst [0-9.]* us; own median [0-9.]* us, host services median [0-9.]* us' err.txt ||
        fail "no DrawHook times split into the plug-in's own and the host's"
    # A line too steep for the doubles goes on at the largest of them: the plug-in is handed
    # finite values to the end.
    printf 'rate 1\nat 0 heading 0\nat 0.001 heading 1e305 onward\nend 100\n' >steep.scn
    expect 0 "101 frames drawn" "$@" --out steep --every 0 --sheet 0 steep.scn
    ! grep -qi 'nan\|inf' steep/frames.csv || fail "a value is not finite: $(tail -n 1 steep/frames.csv)"
}

# A second run removes what the first wrote and nothing else; a second run cannot write into
# a folder that one is using; Ctrl-C stops after the frame being drawn, with every file
# complete and no animation.
output() {
    printf 'rate 1000\nat 0 pitch 0\nat 0 key W\nat 60 roll 360\n' >long_run.scn
    expect 0 "frames drawn" "$@" --out o --every 1 --sheet 5 --animation 15 short.scn
    mkdir -p o/keep_folder
    for file in frame_1.pngx frames.csv.part frame_00000.png.part animation.gif keep.txt; do
        echo earlier >"o/$file"
    done
    "$@" --out o --every 50 --sheet 0 --animation 15 long_run.scn </dev/null >/dev/null 2>first.txt &
    first=$!
    wait_until 600 test -e o/frame_00100.png
    [ -e o/frame_00100.png ] || fail "the long run wrote no pictures: $(cat first.txt)"
    for file in frame_00029.png contact_sheet.png; do
        [ ! -e "o/$file" ] || fail "o/$file of the earlier run is still there"
    done
    for file in frame_1.pngx frames.csv.part frame_00000.png.part animation.gif keep.txt; do
        grep -qs earlier "o/$file" || fail "o/$file, not orbhost's, was removed or written"
    done
    [ -d o/keep_folder ] || fail "a folder that is not orbhost's was removed"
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
    [ -z "$(ls o | grep '[0-9]\.part$')" ] || fail "temporary files were left: $(ls o)"
    drawn=$(sed -n 's/.*interrupted after \([0-9]*\) of.*/\1/p' first.txt)
    [ "$(lines o/frames.csv)" = $((drawn + 1)) ] || fail "frames.csv has not $drawn frames"
    [ "$(tail -c 1 o/plugin.log | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "plugin.log ends inside a line"
    [ -e o/.orbhost.lock ] || fail "the run removed its lock file, which another may hold"
    expect 0 "frames drawn" "$@" --out o --sheet 0 short.scn
    [ ! -e o/frame_00050.png ] || fail "pictures of the interrupted run are left"

    # The run's page is one more file of the run's, written and listed, or with --no-report
    # neither; the earlier run's goes with the other files.
    while IFS='|' read -r option written; do
        expect 0 "frames drawn" "$@" --out p --every 10 $option short.scn
        listed=$(grep -c ' report\.html$' p/.orbhost.files)
        if [ "$written" = yes ]; then
            grep -q '</html>' p/report.html || fail "$option: p/report.html is not a whole page"
            grep -q ' 10 frame_00010\.png ' p/report.html ||
                fail "$option: the page does not link the picture of frame 10"
            grep -qF 'p/report.html' err.txt || fail "$option: the summary does not name the page"
            [ "$listed" = 1 ] || fail "$option: report.html is listed $listed times"
        else
            [ ! -e p/report.html ] || fail "$option: report.html was written"
            [ "$listed" = 0 ] || fail "$option: report.html is listed"
        fi
    done <<CASES
|yes
--report|yes
--no-report|no
CASES
}

# A run that cannot start leaves the last results as they were; a file of another's where
# the run's files go stops the run before anything is removed.
kept() {
    mkdir -p one_font
    cp "$(dirname "$(echo "$@" | sed 's/.* //')")/fonts/FTASCI10.RAW" one_font/
    expect 0 "frames drawn" "$@" --out r --sheet 2 short.scn
    ls -l r >before.txt
    table "$@" <<CASES
1|cannot load plug-in|--out r --plugin no-such-plugin.so short.scn
1|cannot open no-fonts/FTASCI10.RAW|--out r --fonts no-fonts short.scn
1|FTTINY7.RAW|--out r --fonts one_font short.scn
CASES
    ls -l r >after.txt
    cmp -s before.txt after.txt || fail "a run that could not start changed r/: $(cat after.txt)"
    mkdir docs
    echo "the project's" >docs/contact_sheet.png
    expect 1 "docs/contact_sheet.png was not written by orbhost" "$@" --out docs short.scn
    grep -q "the project's" docs/contact_sheet.png || fail "docs/contact_sheet.png was touched"
    [ "$(ls docs)" = contact_sheet.png ] || fail "the refused run wrote into docs: $(ls docs)"
}

# A link where a file of the run's goes stops the run, naming it, before anything is
# written or removed; what the link leads to is left as it was.
links() {
    mkdir -p else
    for file in plugin.log frames.csv frame_00005.png first_frame_calls.txt report.html \
        .orbhost.lock .orbhost.files; do
        rm -rf o && mkdir o
        expect 0 "frames drawn" "$@" --out o --every 5 --sheet 0 short.scn
        echo holiday >else/holiday.png
        rm -f "o/$file" && ln -s ../else/holiday.png "o/$file"
        expect 1 "o/$file" "$@" --out o --every 5 --sheet 0 short.scn
        grep -q link err.txt || fail "the error for o/$file does not say it is a link"
        [ "$(cat else/holiday.png)" = holiday ] || fail "the link o/$file was followed"
        [ -e o/frame_00000.png ] || fail "the refused run removed o/frame_00000.png ($file)"
        expect 1 "o/$file" "$@" --out o --plugin no-such-plugin.so short.scn
        [ "$(cat else/holiday.png)" = holiday ] || fail "the link o/$file was followed"
    done
}

# Names outside the ANSI code page, in the scenario, the folder and the plug-in's path.
names() {
    cp short.scn 日本.scn
    mkdir -p ö☃
    plugin=$(dirname "$(echo "$@" | sed 's/.* //')")/$(
        [ "$windows" = yes ] && echo ORB-1.0.dll || echo ORB-1.0.so
    )
    cp "$plugin" ö☃/
    expect 0 "frames drawn" "$@" --out ö☃/out --plugin ö☃/"$(basename "$plugin")" 日本.scn
    grep -qF "ö☃/out/" err.txt || fail "the summary does not name ö☃/out: $(cat err.txt)"
    complete_png ö☃/out/frame_00000.png || fail "no picture in ö☃/out"
    expect 2 "cannot open the scenario 日本-none.scn" "$@" --out ö☃/out 日本-none.scn
    expect 1 "cannot load plug-in" "$@" --out ö☃/out --plugin ö☃/none.dll 日本.scn
    grep -q 'ö☃[/\\]none.dll' err.txt || fail "the plug-in's name is lost: $(cat err.txt)"
}

# A live flight's recording, screenshot and scenario are three files, whatever they are
# called: one that would replace another is refused, naming both, before the window opens
# (which the native build and Wine without a display do not open at all) and before any of
# them is touched.
apart() {
    mkdir -p a
    ln -s short.scn link.scn
    ln short.scn hard.scn
    table "$@" <<CASES
2|--record same and --screenshot same are one file|--live --record same --screenshot same
2|--record ./a/../same and --screenshot same are one file|--live --record ./a/../same --screenshot same
2|--record short.scn and the scenario short.scn are one file|--live --record short.scn short.scn
2|--screenshot ./short.scn and the scenario short.scn are one file|--live --screenshot ./short.scn short.scn
2|--record link.scn and the scenario short.scn are one file|--live --record link.scn short.scn
2|--record hard.scn and the scenario short.scn are one file|--live --record hard.scn short.scn
2|--record $PWD/short.scn and the scenario short.scn are one file|--live --record $PWD/short.scn short.scn
CASES
    if [ "$windows" = yes ]; then
        expect 2 "--record SAME.png and --screenshot same.png are one file" \
            "$@" --live --record SAME.png --screenshot same.png
        expect 2 "--record SHORT.SCN and the scenario short.scn are one file" \
            "$@" --live --record SHORT.SCN short.scn
    fi
    [ "$(cat short.scn)" = "$(printf 'at 0 pitch 0\nat 0.1 key W\nend 1')" ] || fail "the scenario was touched"
    [ "$(ls)" = "$(printf 'a\nerr.txt\nhard.scn\nlink.scn\nout.txt\nshort.scn')" ] ||
        fail "a refused flight left files: $(ls)"
    # Apart, they go on to the window.
    run "$@" --live --record other.scn --screenshot other.png short.scn
    grep -q "are one file" err.txt && fail "files apart were refused: $(cat err.txt)"
    [ "$status" = 1 ] || fail "files apart: status $status, not 1 without a window ($(cat err.txt))"
}

# Writing that fails ends the run with status 1, naming the file and the reason, and
# leaves no half-written file. A limit on the size of files stands in for a full disk, each
# case's file the first to reach it. Wine does not always hand on the system's reason, so
# there any reason will do.
full_disk() {
    if [ "$windows" = yes ]; then full_reason=; else full_reason="File too large"; fi
    printf 'at 0 pitch 0\nend 20\n' >still.scn
    # A banked view packs into a picture larger than the limit; a level one would not.
    printf 'at 0 pitch 0 roll 30\nat 0.1 key W\nend 1\n' >banked.scn
    while read -r blocks file arguments; do
        rm -rf o
        (
            trap '' XFSZ
            ulimit -f "$blocks"
            eval "run \"\$@\" --out o $arguments"
            echo "$status" >status.txt
        )
        status=$(cat status.txt)
        [ "$status" = 1 ] || fail "status $status, not 1, for $file: $(cat err.txt)"
        grep -qF "cannot write o/$file: $full_reason" err.txt ||
            fail "no 'cannot write o/$file: $full_reason': $(cat err.txt)"
        [ "$file" = plugin.log ] || [ ! -e "o/$file" ] || fail "o/$file was left behind"
        [ -z "$(ls o | grep '\.part$')" ] || fail "temporary files were left: $(ls o)"
        [ "$(grep -c . err.txt)" -le 3 ] || fail "more than a line of error: $(cat err.txt)"
    done <<CASES
4 first_frame_calls.txt --every 0 --sheet 0 short.scn
20 frame_00000.png --sheet 0 banked.scn
12 animation.frames --every 0 --sheet 0 --animation 15 short.scn
12 contact_sheet.png --every 0 short.scn
12 frames.csv --every 0 --sheet 0 still.scn
CASES
}

# The fixture plug-ins beside orbhost fail as their names say, in their start-up or in the
# first DrawHook after the key C, which fault.scn presses at frame 12; the display opens at
# frame 3. fixtures ORBHOST-COMMAND... sets bin, module and host for them, and leaves in r/
# the results of a clean fixture's run, which a start-up fault must leave as they are.
fixtures() {
    bin=$(dirname "$(echo "$@" | sed 's/.* //')")
    if [ "$windows" = yes ]; then module=dll host='orbhost\.exe'; else module=so host=orbhost; fi
    printf 'at 0 pitch 0\nat 0.1 key W\nat 0.4 key C\nend 1\n' >fault.scn
    expect 0 "31 frames drawn" "$@" --out r --every 10 --plugin "$bin/faulty_clean.$module" fault.scn
    grep -q "fixture killed" r/plugin.log || fail "the clean fixture was not shut down"
    # DrawHook runs once a frame, as a host calls it: the fixture counts its calls, one for
    # each of frames 3 to 30.
    [ "$(grep '^fixture frame' r/plugin.log | tr -d '\r' | tr '\n' ' ')" = "$(seq -f 'fixture frame %g' 0 27 | tr '\n' ' ')" ] ||
        fail "DrawHook was not called once a frame: $(grep '^fixture frame' r/plugin.log | tr '\n' ' ')"
    ls -l r >before.txt
}

# fault_line PATTERN: orbhost said the fault in a line as PATTERN has it (the Windows build
# ends its lines with a carriage return too).
fault_line() {
    tr -d '\r' <err.txt | grep -Eq "^orbhost: the plug-in $1\$" || fail "no line '$1': $(cat err.txt)"
}

no_part_files() {
    [ -z "$(ls -a "$1" | grep '\.part$')" ] || fail "temporary files were left in $1: $(ls -a "$1")"
}

# start_faults ORBHOST-COMMAND...: a table of fixtures that fault in their start-up, one a
# line: the fixture, the pattern of its line. The run could not start: status 3, that line
# alone, and the last results in r/ as they were.
start_faults() {
    while read -r fixture pattern; do
        run "$@" --out r --plugin-timeout 1 --plugin "$bin/faulty_$fixture.$module" fault.scn
        [ "$status" = 3 ] || fail "$fixture in its start-up: status $status, not 3"
        fault_line "$pattern"
        [ "$(grep -c . err.txt)" = 1 ] || fail "$fixture said more than its line: $(cat err.txt)"
        ls -l r >after.txt
        cmp -s before.txt after.txt || fail "a start-up fault of $fixture changed r/: $(cat after.txt)"
        no_part_files r
    done
}

# stopped_at_frame_12 FIXTURE OUTPUT: the run into o/ of a fixture that faulted in DrawHook
# at frame 12 finished the files of the frames before it as after Ctrl-C, and its log holds
# OUTPUT lines of frames drawn (9 for frames 0 to 11, one more where the fault is found after
# the call, which wrote its line).
stopped_at_frame_12() {
    fixture=$1 output=$2
    grep -q "stopped after 12 of 31 frames .*; 2 pictures in o/, .* are complete; no contact sheet and no animation" \
        err.txt || fail "$fixture: no line what is complete: $(cat err.txt)"
    [ "$(lines o/frames.csv)" = 13 ] && tail -n 1 o/frames.csv | grep -q '^11,' ||
        fail "$fixture: frames.csv does not end at frame 11: $(tail -n 1 o/frames.csv)"
    [ "$(grep -c '^fixture frame' o/plugin.log)" = "$output" ] ||
        fail "$fixture: plugin.log has not the $output lines of the frames drawn: $(cat o/plugin.log)"
    grep -q "fixture killed" o/plugin.log && fail "$fixture: the plug-in was called after its fault"
    for picture in o/frame_00000.png o/frame_00010.png; do
        complete_png "$picture" || fail "$fixture: $picture is not complete"
    done
    [ ! -e o/contact_sheet.png ] && [ ! -e o/animation.frames ] ||
        fail "$fixture: a sheet or an animation of an unfinished run: $(ls o)"
    for file in plugin.log frames.csv frame_00010.png; do
        grep -q " $file\$" o/.orbhost.files || fail "$fixture: $file is not listed"
    done
    no_part_files o
}

# frame_faults ORBHOST-COMMAND...: a table of fixtures that fault in DrawHook at frame 12,
# one a line: the fixture, the lines of its output (9 for frames 0 to 11, one more where the
# fault is found after the call, which wrote its line), the pattern of its line. The run
# stops there: status 3, its line, and the files of the frames before it finished as after
# Ctrl-C.
frame_faults() {
    while read -r fixture output pattern; do
        rm -rf o
        run "$@" --out o --every 10 --animation 15 --plugin-timeout 1 \
            --plugin "$bin/faulty_$fixture.$module" fault.scn
        [ "$status" = 3 ] || fail "$fixture: status $status, not 3 ($(cat err.txt))"
        fault_line "$pattern"
        stopped_at_frame_12 "$fixture" "$output"
    done
}

# A plug-in that crashes or does not return is the run's finding: one line names the call,
# the frame and the address in its module, and the run ends with status 3. A fault in the
# start-up leaves the last results as they were; a later one finishes the files of the
# frames before it.
faults() {
    expect 2 "--plugin-timeout: '0' is not a number of seconds from 0.1 to 3600" \
        "$@" --out r --plugin-timeout 0 short.scn
    fixtures "$@"
    start_faults "$@" <<CASES
crash_init crashed in DLLInit: access violation writing 0x0+ at faulty_crash_init\.$module\+0x[0-9a-f]+
hang_busy_init hung in DLLInit: it did not return within 1 s; it was at faulty_hang_busy_init\.$module\+0x[0-9a-f]+
hang_sleep_init hung in DLLInit: it did not return within 1 s; it was at .+\+0x[0-9a-f]+
CASES
    frame_faults "$@" <<CASES
crash_draw 9 crashed in DrawHook at frame 12: access violation writing 0x0+ at faulty_crash_draw\.$module\+0x[0-9a-f]+
crash_service 9 crashed in DrawHook at frame 12, inside the host's DrawText: access violation reading 0x0+40 at $host\+0x[0-9a-f]+
crash_stack 9 crashed in DrawHook at frame 12: stack overflow at faulty_crash_stack\.$module\+0x[0-9a-f]+
hang_busy_draw 9 hung in DrawHook at frame 12: it did not return within 1 s; it was at faulty_hang_busy_draw\.$module\+0x[0-9a-f]+
hang_sleep_draw 9 hung in DrawHook at frame 12: it did not return within 1 s; it was at .+\+0x[0-9a-f]+
CASES
    # Ctrl-C while a hook does not return stops it at once, and the run as Ctrl-C does.
    for fixture in hang_busy_draw hang_sleep_draw; do
        rm -rf o
        "$@" --out o --plugin-timeout 600 --plugin "$bin/faulty_$fixture.$module" fault.scn \
            </dev/null >/dev/null 2>err.txt &
        running=$!
        wait_until 300 grep -q 'fixture frame 16' o/plugin.log 2>/dev/null
        sleep 0.5
        kill -INT $running
        wait $running
        status=$?
        [ "$status" = 130 ] || fail "Ctrl-C in $fixture: status $status, not 130 ($(cat err.txt))"
        fault_line "was stopped in DrawHook at frame 12: Ctrl-C came while it ran; it was at .+"
        grep -q "interrupted after 12 of 31 frames" err.txt || fail "Ctrl-C in $fixture: $(cat err.txt)"
        no_part_files o
    done
}

# The plug-in writes only the frame's pixels: a write past the last pixel, or before the
# first, is a fault naming the frame, the offset and the pixel it would be; so is a write to
# what the host hands it only to read, naming the record. A write that crashes gives the
# address in the plug-in; one into the room before the first pixel on its page is found
# after the call, with no address. The fixtures' frames are 64 x 48 pixels, three pages,
# but before_frame's, 60 x 40, which leaves room before its first pixel.
bounds() {
    fixtures "$@"
    start_faults "$@" <<CASES
service_table crashed in DLLInitPrivate: it wrote slot 189 \(HostReady\) of the host's service table at faulty_service_table\.$module\+0x[0-9a-f]+
CASES
    frame_faults "$@" <<CASES
before_frame 10 crashed in DrawHook at frame 12: it wrote before the frame's first pixel, 4 bytes before it \(x 59, y -1 of a 60 x 40 frame\)
far_before_frame 9 crashed in DrawHook at frame 12: it wrote before the frame's first pixel, 8192 bytes before it \(x 0, y -32 of a 64 x 48 frame\) at faulty_far_before_frame\.$module\+0x[0-9a-f]+
after_frame 9 crashed in DrawHook at frame 12: it wrote past the frame's last pixel, 4 bytes after it \(x 0, y 48 of a 64 x 48 frame\) at faulty_after_frame\.$module\+0x[0-9a-f]+
frame_record 9 crashed in DrawHook at frame 12: it wrote the FrameBuffer record's width at faulty_frame_record\.$module\+0x[0-9a-f]+
CASES
}

# A plug-in that comes back from a call with the machine state changed. The registers that
# a function keeps, the stack pointer and the direction flag are a plug-in fault, said with
# the registers by name (status 3, the files of the frames before finished as after a crash);
# the floating-point modes and the x87 stack are a warning said once, and the run goes on to
# the same files as the clean fixture's. Each fixture changes its part of the state on every
# DrawHook after the key C, from frame 12 on.
registers() {
    fixtures "$@"
    if [ "$windows" = yes ]; then kept="EBX and ESI" stack="ESP 4"; else kept="RBX and R12" stack="RSP 8"; fi
    frame_faults "$@" <<CASES
ebx_esi 10 broke the calling convention in DrawHook at frame 12: it returned with $kept changed
esp 10 broke the calling convention in DrawHook at frame 12: it returned with $stack bytes higher
CASES
    # The frames' table without its timings, the plug-in's output and the pictures.
    results() {
        cut -d, -f1-14 "$1/frames.csv" >"$1.csv"
        cat "$1.csv" "$1/plugin.log" "$1"/frame_*.png "$1/contact_sheet.png" "$1/animation.frames"
    }
    rm -rf clean
    run "$@" --out clean --every 10 --animation 15 --plugin "$bin/faulty_clean.$module" fault.scn
    [ "$status" = 0 ] || fail "the clean fixture: status $status ($(cat err.txt))"
    results clean >clean.bin
    while read -r fixture pattern; do
        rm -rf o
        run "$@" --out o --every 10 --animation 15 --plugin "$bin/faulty_$fixture.$module" fault.scn
        [ "$status" = 0 ] || fail "$fixture: status $status, not 0 ($(cat err.txt))"
        fault_line "$pattern"
        [ "$(grep -c '^orbhost: the plug-in' err.txt)" = 1 ] || fail "$fixture: not said once: $(cat err.txt)"
        grep -q "fixture killed" o/plugin.log || fail "$fixture: the plug-in was not shut down"
        results o >o.bin
        cmp -s clean.bin o.bin || fail "$fixture: the run's files differ from the clean fixture's"
    done <<CASES
mxcsr changed MXCSR from 0x1f80 to 0xff80 \(flush to zero on, rounding toward zero\) in DrawHook at frame 12; the host keeps its own modes and gives the plug-in its own on each call
fpu_control changed the x87 control word from 0x0[23]7f to 0x007f \(precision 24 bits\) in DrawHook at frame 12; the host keeps its own modes and gives the plug-in its own on each call
x87_stack left 1 value on the x87 stack in DrawHook at frame 12; the host empties it after each call
CASES
}

# A plug-in that ends the process or the host's thread, calls the host's services from a
# thread of its own, or crashes on one, is the run's finding as a crash is: status 3, one
# line with the call, the frame and the address in its module, and the files of the frames
# before it finished. An unhandled-exception filter of the plug-in's never takes the host's
# place: the host says so once, and a crash after it is told as any crash. The fixtures do
# it in the first DrawHook after the key C (frame 12), a thread of theirs while that DrawHook
# waits for it; where the DrawHook returns, its frame is in the log. The unseen ones find
# ExitProcess and SetUnhandledExceptionFilter by their ordinals, past every trap.
endings() {
    fixtures "$@"
    own="at faulty_[a-z_]*\.$module\+0x[0-9a-f]+"
    filter="set an unhandled-exception filter of its own in DrawHook at frame 12, at faulty_own_filter[a-z_]*\.dll\+0x[0-9a-f]+; the host's stays"
    # plug-in_lines PATTERN: the lines of err.txt that tell of the plug-in are as PATTERN has
    # them, one a line (the Windows build ends its lines with a carriage return too).
    plugin_lines() {
        tr -d '\r' <err.txt | grep '^orbhost: the plug-in' >said.txt
        printf '%s\n' "$@" >wanted.txt
        [ "$(lines said.txt)" = "$(lines wanted.txt)" ] &&
            paste -d '\n' wanted.txt said.txt | while read -r pattern && read -r line; do
                printf '%s\n' "$line" | grep -Eq "^orbhost: the plug-in $pattern\$" || exit 1
            done || fail "$fixture said not: $(cat wanted.txt); but: $(cat err.txt)"
    }
    cases() {
        cat <<CASES
c_exit|9||called exit\(0\) in DrawHook at frame 12 $own
abort|9||called abort\(\) in DrawHook at frame 12 $own
thread|10||called the host's AcquireDataCell from a thread of its own at frame 12 $own
thread_crash|10||crashed in a thread other than the host's at frame 12: access violation writing 0x0+ $own
CASES
        [ "$windows" = yes ] || return 0
        cat <<CASES
exit_process|9||called ExitProcess\(0\) in DrawHook at frame 12 $own
terminate_self|9||called TerminateProcess\(0\) on its own process in DrawHook at frame 12 $own
exit_thread|9||called ExitThread\(0\) on the host's thread in DrawHook at frame 12 $own
own_filter|9|$filter|crashed in DrawHook at frame 12: access violation writing 0x0+ $own
unseen_exit|9||ended the process in DrawHook at frame 12
unseen_filter|9|set an unhandled-exception filter of its own in DLLInit, at faulty_unseen_filter\.dll\+0x[0-9a-f]+; the host's stays|crashed in DrawHook at frame 12: access violation writing 0x0+ $own
CASES
    }
    cases >cases.txt
    while IFS='|' read -r fixture drawn warning pattern; do
        rm -rf o
        run "$@" --out o --every 10 --animation 15 --plugin "$bin/faulty_$fixture.$module" fault.scn
        [ "$status" = 3 ] || fail "$fixture: status $status, not 3 ($(cat err.txt))"
        if [ -n "$warning" ]; then plugin_lines "$warning" "$pattern"; else plugin_lines "$pattern"; fi
        stopped_at_frame_12 "$fixture" "$drawn"
    done <cases.txt
    [ "$windows" = yes ] || return 0
    # One that ends the process in its DllMain, as it is loaded, is a run that could not
    # start: the last results stay as they were.
    fixture=exit_dllmain
    run "$@" --out r --every 10 --plugin "$bin/faulty_$fixture.dll" fault.scn
    [ "$status" = 3 ] || fail "$fixture: status $status, not 3 ($(cat err.txt))"
    plugin_lines "called ExitProcess\(0\) in DllMain $own"
    ls -l r >after.txt
    cmp -s before.txt after.txt || fail "$fixture changed r/: $(cat after.txt)"
    # A filter set in each of the 19 frames after the key C is said once, and the run goes on.
    fixture=own_filter_only
    rm -rf o
    expect 0 "31 frames drawn" "$@" --out o --every 10 --plugin "$bin/faulty_$fixture.dll" fault.scn
    plugin_lines "$filter"
}

# A file that is not the one a run listed is not orbhost's, though it has the name and the
# inode of one: the user's edits, appended notes, a touched file, and on Windows names that
# differ only in case from a run's. The next run stops, naming it, and leaves it as it was.
owners() {
    while IFS='|' read -r file change; do
        rm -rf r
        expect 0 "frames drawn" "$@" --out r --every 5 --sheet 2 short.scn
        eval "$change"
        cp "r/$file" kept.bin
        expect 1 "r/$file was not written by orbhost" "$@" --out r --every 5 --sheet 2 short.scn
        cmp -s "r/$file" kept.bin || fail "r/$file, changed by the user, was changed again"
        [ -e r/frame_00000.png ] || fail "the refused run removed r/frame_00000.png ($file)"
    done <<CASES
frame_00005.png|printf mine >r/frame_00005.png
plugin.log|echo a note of the user >>r/plugin.log
frames.csv|sleep 0.05; touch r/frames.csv
contact_sheet.png|cat r/frame_00000.png >r/contact_sheet.png
report.html|printf '<p>my notes</p>' >r/report.html
CASES
    # A user's file whose name differs from a run's only in case is the same name on Windows:
    # the run is refused there; elsewhere it is a name of no kind of the run's, left alone.
    for file in Plugin.log FRAME_00000.PNG Contact_Sheet.png Frames.CSV Report.HTML; do
        rm -rf c && mkdir c
        echo "the user's" >"c/$file"
        if [ "$windows" = yes ]; then
            expect 1 "c/$file was not written by orbhost" "$@" --out c --sheet 2 short.scn
        else
            expect 0 "frames drawn" "$@" --out c --sheet 2 short.scn
        fi
        [ "$(cat "c/$file")" = "the user's" ] || fail "c/$file of the user's was written over"
    done
}

# Only plain files are read: a FIFO, or a device, where a file is read is refused at once,
# never waited on.
fifos() {
    mkfifo fifo.scn
    mkdir -p fifo_fonts
    mkfifo fifo_fonts/FTASCI10.RAW
    expect 0 "frames drawn" "$@" --out f --sheet 0 short.scn
    rm f/.orbhost.files && mkfifo f/.orbhost.files
    mkdir -p l && mkfifo l/.orbhost.lock
    table timeout 20 "$@" <<CASES
2|cannot open the scenario fifo.scn: it is not a plain file|--out o fifo.scn
2|cannot open the scenario /dev/zero: it is not a plain file|--out o /dev/zero
1|cannot open fifo_fonts/FTASCI10.RAW: it is not a plain file|--out o --fonts fifo_fonts short.scn
1|cannot open f/.orbhost.files: it is not a plain file|--out f --sheet 0 short.scn
1|cannot lock the folder l/.orbhost.lock: it is not a plain file|--out l --sheet 0 short.scn
CASES
    [ -e f/frame_00000.png ] || fail "the refused run removed f/frame_00000.png"
}

# The folder's lock is a byte-range lock that every process sees, whatever Wine prefix it
# runs in and natively: a lock held by a native process, or by a run in another prefix,
# refuses the run; a run's lock refuses them. The lock file stays: removing it would free
# the folder for a third run while a second run waited on the old file.
lock() {
    # Holds the first byte of the file locked with fcntl, as a native program of another
    # kind would, until its standard input closes; "held" once it holds it, else "busy".
    cat >hold.pl <<'PERL'
use Fcntl;
open(my $file, "+>>", $ARGV[0]) or die "cannot open $ARGV[0]: $!\n";
my $range = pack("s s x4 q q l x4", F_WRLCK, SEEK_SET, 0, 1, 0);
if (!fcntl($file, F_SETLK, $range)) { print "busy\n"; exit 1; }
$| = 1;
print "held\n";
<STDIN>;
PERL
    [ "$(uname -m)" = x86_64 ] || { echo "the lock's layout in hold.pl is x86-64's: skipped"; return; }
    mkdir o
    mkfifo hold_input
    perl hold.pl o/.orbhost.lock <hold_input >held.txt &
    holder=$!
    exec 3>hold_input
    wait_until 100 test -s held.txt
    [ "$(cat held.txt)" = held ] || fail "the native holder did not get the lock: $(cat held.txt)"
    expect 1 "another orbhost run is writing into o" "$@" --out o --sheet 0 short.scn
    exec 3>&-
    wait $holder
    [ -e o/.orbhost.lock ] || fail "a refused run removed the lock file that another held"

    printf 'rate 1000\nat 0 pitch 0\nat 0 key W\nat 60 roll 360\n' >long_run.scn
    "$@" --out o --every 50 --sheet 0 long_run.scn </dev/null >/dev/null 2>first.txt &
    first=$!
    wait_until 600 test -e o/frame_00100.png
    [ -e o/frame_00100.png ] || fail "the long run wrote no pictures: $(cat first.txt)"
    perl hold.pl o/.orbhost.lock </dev/null >held.txt
    [ "$(cat held.txt)" = busy ] || fail "a native program took the lock of a running run"
    if [ "$windows" = yes ]; then
        # A prefix of its own, made on first use, with its own wineserver.
        second=$PWD/second_prefix
        expect 1 "another orbhost run is writing into o" \
            env WINEPREFIX="$second" "$@" --out o --sheet 0 short.scn
        WINEPREFIX="$second" wineserver -k 2>/dev/null
    fi
    [ -e o/frame_00100.png ] || fail "a refused run removed the running run's pictures"
    kill -INT $first
    wait $first
    [ -e o/.orbhost.lock ] || fail "the run removed its lock file"
    perl hold.pl o/.orbhost.lock </dev/null >held.txt
    [ "$(cat held.txt)" = held ] || fail "the lock was not let go when the run ended"
    expect 0 "frames drawn" "$@" --out o --sheet 0 short.scn
}

# orbhost check: each fixture plug-in is caught by the check for its fault, with the status
# that fault is, and the other checks pass it; a failure names its seed and the command that
# repeats it in one process, which finds the same; the module just built passes; the reports
# are well formed; bad input is status 2 and Ctrl-C 130.
check() {
    bin=$(dirname "$(echo "$@" | sed 's/.* //')")
    if [ "$windows" = yes ]; then module=dll plugin=ORB-1.0.dll; else module=so plugin=ORB-1.0.so; fi
    # check_line STATUS NAME PATTERN: a line of out.txt says the check ended so, its finding
    # as the extended pattern has it.
    check_line() {
        tr -d '\r' <out.txt | grep -Eq "^$1 +$2: $3" || fail "no '$1 $2: $3' line: $(cat out.txt)"
    }
    if [ "$windows" = yes ]; then kept="EBX and ESI" stack="ESP 4"; else kept="RBX and R12" stack="RSP 8"; fi
    # A case: the fixture, the status and the check its fault is, how many checks fail it (a
    # fault in DLLInit fails every check that starts the plug-in, one in the first DrawHook
    # after the key C the four that press it: calling-convention, service-calls,
    # hostile-values and frame-safety), and the finding.
    while IFS='|' read -r fixture status_word name failing pattern; do
        case $fixture in stdcall_export | crash_dllmain | exit_process) [ "$windows" = yes ] || continue ;; esac
        run "$@" check "$bin/faulty_$fixture.$module" --timeout 1
        [ "$status" = 1 ] || fail "$fixture: status $status, not 1 ($(cat out.txt err.txt))"
        check_line "$status_word" "$name" "$pattern"
        [ "$(tr -d '\r' <out.txt | grep -Ec '^(fail|crashed|timed out) ')" = "$failing" ] ||
            fail "$fixture: not $failing checks failed: $(cat out.txt)"
        tr -d '\r' <out.txt | grep -q "^$status_word *$name: .*(seed 1; again in one process: orbhost check $bin/faulty_$fixture.$module --in-process --only $name --seed 1 --level 2 --timeout 1)\$" ||
            fail "$fixture: the failure names no seed and command: $(cat out.txt)"
        # The command it names finds the same, in one process.
        run "$@" check "$bin/faulty_$fixture.$module" --in-process --only "$name" --seed 1 --timeout 1
        check_line "$status_word" "$name" "$pattern"
    done <<CASES
crash_init|crashed|registration|8|the plug-in crashed in DLLInit: access violation writing 0x0+ at faulty_crash_init\.$module\+0x[0-9a-f]+
hang_busy_draw|timed out|hostile-values|4|the plug-in hung in DrawHook at frame [0-9]+: it did not return within 1 s; it was at faulty_hang_busy_draw\.$module\+0x[0-9a-f]+
slot_300|fail|service-calls|2|DrawHook called slot 300, which this host does not emulate
font_leak|fail|load-cycles|1|cycle 1 loaded 1 fonts and unloaded 0
varying|fail|determinism|1|the pixels differ after an unload and a fresh load, from frame 0
info_unterminated|fail|registration|1|the identification block's authorName has no terminator within its 128 bytes
stdcall_export|fail|registration|9|the plug-in does not export DLLGetSDKVersion; it exports DLLGetSDKVersion@0, a stdcall name
stdcall_export|fail|file|9|DLLGetSDKVersion is exported only as DLLGetSDKVersion@0, a stdcall name: the host looks up DLLGetSDKVersion
crash_dllmain|fail|registration|8|cannot load plug-in .*faulty_crash_dllmain\.dll: .*; the module's entry function \(DllMain\) crashed or refused as it was loaded
ebx_esi|fail|calling-convention|4|the plug-in broke the calling convention in DrawHook at frame [0-9]+: it returned with $kept changed \(in the hooks\)
esp|fail|calling-convention|4|the plug-in broke the calling convention in DrawHook at frame [0-9]+: it returned with $stack bytes higher \(in the hooks\)
mxcsr|fail|calling-convention|1|the plug-in changed MXCSR from 0x1f80 to 0xff80 \(flush to zero on, rounding toward zero\) in DrawHook at frame [0-9]+;
fpu_control|fail|calling-convention|1|the plug-in changed the x87 control word from 0x0[23]7f to 0x007f \(precision 24 bits\) in DrawHook at frame [0-9]+;
x87_stack|fail|calling-convention|1|the plug-in left 1 value on the x87 stack in DrawHook at frame [0-9]+;
after_frame|crashed|frame-safety|4|the plug-in crashed in DrawHook at frame [0-9]+: it wrote past the frame's last pixel, 4 bytes after it \(x 0, y 48 of a 64 x 48 frame\) at faulty_after_frame\.$module\+0x[0-9a-f]+ \(with the pixels against a no-access page at their end\)
before_frame|crashed|frame-safety|4|the plug-in crashed in DrawHook at frame [0-9]+: it wrote before the frame's first pixel, 4 bytes before it \(x 59, y -1 of a 60 x 40 frame\) \(with the pixels against a no-access page at their end\)
far_before_frame|crashed|frame-safety|4|the plug-in crashed in DrawHook at frame [0-9]+: it wrote before the frame's first pixel, 8192 bytes before it \(x 0, y -32 of a 64 x 48 frame\) at faulty_far_before_frame\.$module\+0x[0-9a-f]+ \(with the pixels against a no-access page at their end\)
read_before_frame|crashed|frame-safety|1|the plug-in crashed in DrawHook at frame [0-9]+: it read before the frame's first pixel, 4 bytes before it \(x 59, y -1 of a 60 x 40 frame\) at faulty_read_before_frame\.$module\+0x[0-9a-f]+ \(with the pixels against a no-access page at their start\)
frame_record|crashed|frame-safety|4|the plug-in crashed in DrawHook at frame [0-9]+: it wrote the FrameBuffer record's width at faulty_frame_record\.$module\+0x[0-9a-f]+ \(with the pixels
service_table|crashed|frame-safety|8|the plug-in crashed in DLLInitPrivate: it wrote slot 189 \(HostReady\) of the host's service table at faulty_service_table\.$module\+0x[0-9a-f]+
thread|fail|service-calls|4|the plug-in called the host's AcquireDataCell from a thread of its own at frame [0-9]+ at faulty_thread\.$module\+0x[0-9a-f]+ \(in the hooks\)
c_exit|fail|service-calls|4|the plug-in called exit\(0\) in DrawHook at frame [0-9]+ at faulty_c_exit\.$module\+0x[0-9a-f]+ \(in the hooks\)
exit_process|fail|frame-safety|4|the plug-in called ExitProcess\(0\) in DrawHook at frame [0-9]+ at faulty_exit_process\.dll\+0x[0-9a-f]+ \(with the pixels against a no-access page at their end\)
CASES
    # A crash filter of the plug-in's own in the host's place is a warning: the host put its
    # own back, and the check passes.
    if [ "$windows" = yes ]; then
        expect 0 "check passed at level 2" "$@" check "$bin/faulty_own_filter_only.dll" --only calling-convention
        check_line warn calling-convention "the plug-in set an unhandled-exception filter of its own in DrawHook at frame [0-9]+, at faulty_own_filter_only\.dll\+0x[0-9a-f]+; the host's stays"
    fi
    # The clean fixture and the module just built pass every check, at levels 2 and 3. A
    # warning may come where a sanitizer keeps the memory that was freed, which load-cycles
    # sees growing.
    expect 0 "check passed at level 2, seed 1: " "$@" check "$bin/faulty_clean.$module"
    expect 0 "check passed at level 3, seed 7: " \
        "$@" check "$bin/$plugin" --level 3 --seed 7 --json report.json --junit report.xml
    # The file is read as the Windows loader reads it: the native build's module is no PE file.
    if [ "$windows" = yes ]; then file_status=pass; else file_status=skipped; fi
    FILE_STATUS=$file_status python3 - <<'PYTHON' || fail "the reports are not what the run found: $(cat report.json)"
import json, os, xml.etree.ElementTree as tree
report = json.load(open("report.json"))
names = [case["name"] for case in report["checks"]]
assert names == ["file", "registration", "calling-convention", "service-calls",
                 "determinism", "load-cycles", "cost", "hostile-values", "frame-safety"], names
assert report["verdict"] == "passed" and report["level"] == 3 and report["seed"] == 7
assert report["checks"][0]["status"] == os.environ["FILE_STATUS"], report
assert all(case["status"] in ("pass", "warn") for case in report["checks"][1:]), report
suite = tree.parse("report.xml").getroot().find("testsuite")
assert [case.get("name") for case in suite.findall("testcase")] == names
assert suite.get("tests") == "9" and suite.get("failures") == "0" and suite.get("errors") == "0"
PYTHON
    # A failed, a crashed and a skipped check, as each report shows them.
    run "$@" check "$bin/faulty_crash_init.$module" --only registration,service-calls,cost \
        --skip cost --json crash.json --junit crash.xml
    [ "$status" = 1 ] || fail "crash_init with reports: status $status, not 1"
    python3 - <<'PYTHON' || fail "the reports of a crash are not well formed: $(cat crash.json)"
import json, xml.etree.ElementTree as tree
report = json.load(open("crash.json"))
assert report["verdict"] == "failed", report
assert [case["status"] for case in report["checks"]] == ["crashed", "crashed", "skipped"]
assert report["checks"][0]["hook"] == "DLLInit"
assert "--in-process --only registration" in report["checks"][0]["repeat"]
assert report["counts"]["crashed"] == 2 and report["counts"]["skipped"] == 1
suite = tree.parse("crash.xml").getroot().find("testsuite")
cases = suite.findall("testcase")
assert cases[0].find("error").get("type") == "crashed"
assert "crashed in DLLInit" in cases[0].find("error").get("message")
assert cases[2].find("skipped") is not None
assert suite.get("errors") == "2" and suite.get("skipped") == "1"
PYTHON
    run "$@" check "$bin/faulty_slot_300.$module" --only service-calls --junit slot.xml
    python3 -c "
import xml.etree.ElementTree as tree
case = tree.parse('slot.xml').getroot().find('testsuite').find('testcase')
assert 'slot 300' in case.find('failure').get('message')" || fail "no JUnit failure for slot 300"
    : >empty.dll
    mkdir -p a_folder.dll
    table "$@" check <<CASES
0|Exit status:|--help
2|the plug-in's path is empty|''
2|cannot open the plug-in no-such.dll: No such file or directory|no-such.dll
2|the plug-in empty.dll is empty|empty.dll
2|cannot open the plug-in a_folder.dll: it is a folder|a_folder.dll
2|unknown check 'bogus' (the checks: file, registration, calling-convention, service-calls,|$bin/$plugin --only bogus
2|unknown check 'nothing'|$bin/$plugin --skip nothing
2|--level: '4' is not a number of a level from 1 to 3|$bin/$plugin --level 4
2|--timeout: '0' is not a number of seconds from 0.1 to 3600|$bin/$plugin --timeout 0
2|--json: the value is empty|$bin/$plugin --json=
2|PLUGIN is required|--level 2
CASES
    [ ! -e report_never.json ] || fail "a refused check wrote its report"
    # Ctrl-C while a check's process waits on a hook that does not return ends the run at
    # once, with status 130 and the verdict line.
    "$@" check "$bin/faulty_hang_sleep_draw.$module" --only hostile-values --timeout 600 \
        </dev/null >out.txt 2>err.txt &
    running=$!
    sleep 3
    kill -INT $running
    wait $running
    status=$?
    [ "$status" = 130 ] || fail "Ctrl-C: status $status, not 130 ($(cat out.txt err.txt))"
    grep -q "^check interrupted at level 2" out.txt || fail "Ctrl-C: no verdict line: $(cat out.txt)"
}

case "$group" in
inputs) inputs "$@" ;;
faults) faults "$@" ;;
bounds) bounds "$@" ;;
registers) registers "$@" ;;
endings) endings "$@" ;;
events) events "$@" ;;
output) output "$@" ;;
kept) kept "$@" ;;
links) links "$@" ;;
names) names "$@" ;;
full_disk) full_disk "$@" ;;
apart) apart "$@" ;;
owners) owners "$@" ;;
fifos) fifos "$@" ;;
lock) lock "$@" ;;
check) check "$@" ;;
*) fail "no group $group" ;;
esac
[ $failures = 0 ] || {
    echo "$failures failed" >&2
    exit 1
}
