#!/bin/sh
# orbhost --live for real: the Windows build under Wine on an X server of its own (Xvfb),
# keys and a click sent as a real X client sends them (xdotool), the screen taken as a
# real screenshot (xwd), and the window's client area compared pixel for pixel with the
# host's own picture of that moment. The recorded flight, played in batch mode, must end
# on the same picture.
#
#   live_window_test.sh ORBHOST.exe COMPARE_SCREEN.exe SCENARIO WORK_FOLDER
#
# Runs inside the Wine fixture (WINEPREFIX and the wineserver are set up).
set -u
orbhost=$1 compare=$2 scenario=$3 work=$4

fail() {
    echo "live window test: $*" >&2
    exit 1
}
for tool in Xvfb xdotool xwd winepath; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

# Everything this test starts is stopped by its process id.
xvfb_pid="" wine_pid="" orbhost_pid=""
stop() {
    [ -z "$orbhost_pid" ] || kill "$orbhost_pid" 2>/dev/null
    [ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
}
trap stop EXIT
trap 'exit 1' INT TERM

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    tries=$1
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# With no X server, the fixture's display driver is Wine's own stand-in, and the live mode
# must say in one line that it has no display. An X server the tests inherited would show
# the window instead.
if [ -z "${DISPLAY:-}" ]; then
    wine "$orbhost" --live >no_display.out 2>no_display.err && fail "--live without a display succeeded"
    [ "$(wc -l <no_display.err)" = 1 ] && grep -q "needs a display" no_display.err ||
        fail "--live without a display said: $(cat no_display.err)"
fi

# A folder for the recording or the screenshot is refused before any window opens.
mkdir -p a_folder
for option in --record --screenshot; do
    wine "$orbhost" --live "$option" a_folder >folder.out 2>folder.err && fail "$option a_folder succeeded"
    grep -q "cannot write a_folder: it is a folder" folder.err || fail "$option a_folder said: $(cat folder.err)"
done

# Xvfb picks a free display number and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
xvfb_pid=$!
wait_for 100 test -s display.txt || fail "Xvfb did not start: $(cat xvfb.log)"
DISPLAY=:$(cat display.txt)
export DISPLAY

# Wine's programs share one display driver, chosen when the fixture started without an X
# server; a desktop of its own in a window on this display has one of its own, and each of
# its windows is an X window of its own inside it. Its program gets no standard streams, so
# a batch file keeps orbhost's messages and exit status.
# The plug-in is flown from a file of the test's own, which the test rebuilds under it.
plugin_dll=$(dirname "$orbhost")/ORB-1.0.dll
cp "$plugin_dll" ORB-1.0.dll || fail "no plug-in beside $orbhost"

#   start_flight SCENARIO [ORBHOST OPTIONS]
start_flight() {
    flight=$1
    shift
    rm -f status.txt orbhost.log
    options=""
    for option in "$@"; do options="$options \"$option\""; done
    printf '@echo off\r\n"%s" --live "%s"%s 2> orbhost.log\r\necho %%errorlevel%% > status.txt\r\n' \
        "$(winepath -w "$orbhost")" "$(winepath -w "$flight")" "$options" >fly.bat
    wine explorer /desktop=live-test,1280x1000 cmd /c fly.bat >wine.log 2>&1 &
    wine_pid=$!
    window=$(timeout 30 xdotool search --sync --name '^orbhost') || fail "no orbhost window appeared"
    window=$(echo "$window" | head -n 1)
    # Wine runs orbhost as a process of its own, not as a child of the desktop's; the window
    # names it.
    orbhost_pid=$(xdotool getwindowpid "$window") || fail "the orbhost window names no process"
}

# Waits up to $1 tenths of a second for orbhost and then Wine's desktop to end.
wait_for_end() {
    wait_for "$1" sh -c "! kill -0 $orbhost_pid 2>/dev/null" || fail "orbhost did not end ($2)"
    orbhost_pid=""
    wait_for 50 sh -c "! kill -0 $wine_pid 2>/dev/null" || fail "Wine's desktop did not close"
    wine_pid=""
}

exit_status() {
    tr -d ' \r\n' <status.txt 2>/dev/null
}

start_flight "$scenario" --plugin "$(winepath -w "$work/ORB-1.0.dll")" --record recorded.scn \
    --screenshot host.png --plugin-timeout 1 --trace live.json --trace-frames 0:40
# The scenario runs 1.5 s and then holds still.
sleep 2

# The window's outer rectangle on the screen, as X, Y, WIDTH and HEIGHT; the client area
# sits inside its frame, of equal width left, right and below, with the caption above.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame=$(((WIDTH - 1024) / 2)) caption=$((HEIGHT - 768 - (WIDTH - 1024) / 2))

# The pilot drags the frame's bottom-right corner until the screen is 800 x 600.
xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) mousedown 1
sleep 0.2
xdotool mousemove $((X + WIDTH - 2 - 112)) $((Y + HEIGHT - 2 - 84))
sleep 0.2
xdotool mousemove $((X + WIDTH - 2 - 224)) $((Y + HEIGHT - 2 - 168))
sleep 0.2
xdotool mouseup 1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH $HEIGHT" = "$((800 + 2 * frame)) $((600 + frame + caption))" ] ||
    fail "the dragged window is $WIDTH x $HEIGHT, not 800 x 600 inside its frame"
left=$((X + frame)) top=$((Y + caption))

# W opens the display green, W turns it red, a click in its close box (390, 10 in the
# display's window, which the plug-in centres on the 800 x 600 screen at 200, 200) closes
# it, and W opens it green. Without the click, the third W would close it.
xdotool windowfocus "$window"
sleep 0.2
xdotool key w
sleep 0.2
xdotool key w
sleep 0.2
xdotool mousemove $((left + 200 + 390)) $((top + 200 + 10)) click 1
sleep 0.2
xdotool key w
sleep 1.5
xwd -root -silent -out screen.xwd || fail "xwd could not take the screen"
# What the title said of the last second, with the display open.
echo "live window test: the title read \"$(xdotool getwindowname "$window")\""

title() { xdotool getwindowname "$window"; }
title_has() { title | grep -q -- "$1"; }
shot() { xwd -root -silent -out "$1" || fail "xwd could not take the screen"; }
same() { wine "$compare" --xwd "$1" "$2" "$left" "$top" 800 600 >/dev/null 2>&1; }

# A new build of the plug-in, written by a rename as a linker does and then in place, is
# flown within about a second, with the display back as it was. What it took from the
# change to the new build's first frame, the host says on stderr.
cp "$plugin_dll" next.dll && touch next.dll && mv next.dll ORB-1.0.dll
wait_for 30 title_has "ORB-1.0.dll, load 2" || fail "a renamed build was not reloaded: $(title)"
sleep 0.3
shot reloaded.xwd
same screen.xwd reloaded.xwd || fail "the screen changed when a renamed build was reloaded"
sleep 0.2
cat "$plugin_dll" >ORB-1.0.dll
wait_for 30 title_has "ORB-1.0.dll, load 3" || fail "a build written in place was not reloaded: $(title)"
sleep 0.3
shot reloaded.xwd
same screen.xwd reloaded.xwd || fail "the screen changed when a build written in place was reloaded"

# A broken file leaves the old build flying, says why, and is tried again when it changes.
sleep 0.2
echo "half a linker's output" >ORB-1.0.dll
wait_for 30 title_has "not flown" || fail "a broken file was not reported: $(title)"
title_has "load 3" || fail "a broken file replaced the plug-in: $(title)"
grep -q "ORB-1.0.dll, load 3: cannot load plug-in" orbhost.log || fail "stderr did not say why the file was not flown"
shot broken.xwd
same screen.xwd broken.xwd || fail "the screen changed with a broken file"
cp "$plugin_dll" next.dll && mv next.dll ORB-1.0.dll
wait_for 30 title_has "ORB-1.0.dll, load 4" || fail "a build after a broken file was not reloaded: $(title)"
title_has "not flown" && fail "the title still says the file is not flown: $(title)"

# A new build whose DrawHook crashes (a fixture plug-in, after the key C) is left for the
# build flown before it, and so is one whose DrawHook writes past the frame's last pixel, one
# whose DrawHook does not return, which the watchdog stops after the second this flight
# allows, and one that sets a crash filter of its own (which would end the process as if all
# went well) before it crashes: the title and stderr say so, no debugger or dialog opens, the
# screen comes back as it was and the flight goes on.
fixtures=$(dirname "$orbhost")
load=4
for fixture in crash_draw after_frame hang_busy_draw own_filter; do
    load=$((load + 1))
    cp "$fixtures/faulty_$fixture.dll" next.dll && mv next.dll ORB-1.0.dll
    # A reload gives the new build the flight's keys again, the C of the build before among
    # them: it may fault in its first frame, before the key below.
    wait_for 30 title_has "load $load" || fail "the $fixture build was not flown: $(title)"
    xdotool windowfocus "$window"
    sleep 0.2
    xdotool key c
    wait_for 50 title_has "load $load [a-z]* in DrawHook, back to load 4" ||
        fail "the $fixture build's fault did not take the flight back: $(title)"
    grep -q "ORB-1.0.dll, load $load: the plug-in [a-z]* in DrawHook at frame [0-9]*: .*; back to load 4" \
        orbhost.log || fail "stderr did not say that the $fixture build went back: $(cat orbhost.log)"
    [ "$fixture" != after_frame ] ||
        grep -q "ORB-1.0.dll, load $load: the plug-in crashed in DrawHook at frame [0-9]*: it wrote past the frame's last pixel, 4 bytes after it (x 0, y 48 of a 64 x 48 frame) at [^ ]*+0x[0-9a-f]*; back to load 4" \
            orbhost.log || fail "stderr did not name the write past the frame: $(cat orbhost.log)"
    [ "$fixture" != own_filter ] ||
        grep -q "orbhost: the plug-in set an unhandled-exception filter of its own in DrawHook at frame [0-9]*, at [^ ]*+0x[0-9a-f]*; the host's stays" \
            orbhost.log || fail "stderr did not say that the build set a filter of its own: $(cat orbhost.log)"
    sleep 0.5
    shot back.xwd
    same screen.xwd back.xwd || fail "the screen is not as it was after the $fixture build"
done

# P holds the flight, even with the stick held back; . moves it one frame; F1 lays the
# help over the screen and takes it away; P again flies on.
xdotool key p
wait_for 20 title_has "paused" || fail "the title does not say paused: $(title)"
shot paused.xwd
xdotool keydown Down
sleep 1.5
shot held.xwd
same paused.xwd held.xwd || fail "the paused screen changed"
xdotool key period
sleep 0.3
shot stepped.xwd
same held.xwd stepped.xwd && fail "a step did not move the flight"
sleep 1
shot still.xwd
same stepped.xwd still.xwd || fail "the screen moved on after a step"
xdotool keyup Down
xdotool key F1
sleep 0.3
shot help.xwd
same still.xwd help.xwd && fail "F1 showed no help"
xdotool key F1
sleep 0.3
shot nohelp.xwd
same still.xwd nohelp.xwd || fail "the help stayed after a second F1"
xdotool key p
wait_for 20 sh -c "! xdotool getwindowname $window | grep -q paused" || fail "P did not resume: $(title)"
xdotool keydown Down
sleep 0.5
xdotool keyup Down
sleep 0.5
shot resumed.xwd
same still.xwd resumed.xwd && fail "the flight did not move on after P"
xdotool key s
wait_for 20 title_has "a quarter of real time" || fail "the title does not say the speed: $(title)"
xdotool key s
xdotool key Escape
wait_for_end 150 "on Esc"

cat orbhost.log >&2
# The plug-in is flown from a file of the test's own, which the test rebuilds under it.
plugin_dll=$(dirname "$orbhost")/ORB-1.0.dll
cp "$plugin_dll" ORB-1.0.dll || fail "no plug-in beside $orbhost"

[ "$(exit_status)" = 0 ] || fail "orbhost --live failed"

# A trace as a viewer reads it: whole JSON, orbhost's own, with the frames asked for.
#   trace_frames FILE: the frames that have the host's part of a frame, one a line
trace_frames() {
    python3 -c '
import json, sys
with open(sys.argv[1], encoding="utf-8") as file:
    text = file.read()
assert text.startswith("{\"orbhost\":\"trace\""), "not orbhost'"'"'s trace"
for event in json.loads(text)["traceEvents"]:
    if event["ph"] == "X" and event["tid"] == 2 and event["name"] == "frame":
        print(event["args"]["frame"])' "$1"
}
# Each frame of 0:40 has its host part, and inside it the outside view and the window's show.
[ "$(trace_frames live.json | sort -n | uniq | tr '\n' ' ')" = "$(seq 0 40 | tr '\n' ' ')" ] ||
    fail "the live trace lacks frames of 0:40: $(trace_frames live.json | tr '\n' ' ')"
[ "$(grep -c '"name":"window show"' live.json)" = 41 ] && [ "$(grep -c '"name":"outside view"' live.json)" = 41 ] ||
    fail "the live trace lacks the window's show or the outside view of a frame"
grep -q ' screen 800 600$' recorded.scn || fail "the recording lacks the new screen size"
[ "$(grep -c ' key 87$' recorded.scn)" = 3 ] || fail "the recording lacks the three W keys"
grep -q ' mouse 390 10$' recorded.scn || fail "the recording lacks the click"

# The screen as the X server showed it against the host's own picture.
wine "$compare" resumed.xwd host.png "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "the window showed another picture"

# The recording, played in batch mode, ends on the same picture.
rate=$(awk '$1 == "rate" { print $2 }' recorded.scn)
last=$(awk -v rate="$rate" '$1 == "end" { printf "%d", $2 * rate + 0.5 }' recorded.scn)
wine "$orbhost" --out replay --every "$last" --sheet 0 recorded.scn || fail "the replay failed"
wine "$compare" --png "replay/$(printf 'frame_%05d.png' "$last")" host.png ||
    fail "the replay ends on another picture"

# The width and height of a PNG, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d", $3 * 256 + $4, $7 * 256 + $8 }'
}

# A screen larger than the desktop at a rate of a frame every 100 s: the screen is the
# client area the window got, and Esc ends the flight at once, not at the next frame. The
# next frame is 100 s off; the 5 s the test waits leave room for the end's own work (the
# screenshot of a large client area, Wine closing its desktop) on a machine that runs the
# other tests beside this one.
printf 'rate 0.01\nscreen 4000 3000\nat 0 pitch 0 roll 0 airspeed 100 height 100 heading 90\nat 200 pitch 5\n' >slow.scn
start_flight slow.scn --record slow_recorded.scn --screenshot slow.png
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
client="$((WIDTH - 2 * frame)) $((HEIGHT - frame - caption))"
[ "$client" != "4000 3000" ] || fail "the desktop gave the whole 4000 x 3000 window; no test of a smaller one"
xdotool windowfocus "$window"
sleep 0.2
xdotool key Escape
wait_for_end 50 "within 5 s of Esc at rate 0.01"
[ "$(exit_status)" = 0 ] || fail "the slow flight failed: $(cat orbhost.log)"
[ "$(png_size slow.png)" = "$client" ] || fail "the screenshot is $(png_size slow.png), the client area $client"
grep -q "^screen $client\$" slow_recorded.scn || fail "the recording's screen is not the client area $client"

# The close box and Ctrl-C end a slow flight at once too; Ctrl-C finishes the recording.
start_flight slow.scn
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - frame - 10)) $((Y + frame + (caption - frame) / 2)) click 1
wait_for_end 50 "within 5 s of the close box at rate 0.01"
[ "$(exit_status)" = 0 ] || fail "the flight closed by its close box failed: $(cat orbhost.log)"
start_flight slow.scn --record interrupted.scn --trace interrupted.json
sleep 1
# The next frame is 100 s off, and the first is on disk already.
grep -q '^at 0 pitch 0 ' interrupted.scn.*.part || fail "the first frame is not on disk at rate 0.01"
kill -INT "$orbhost_pid"
wait_for_end 50 "within 5 s of Ctrl-C at rate 0.01"
[ "$(exit_status)" = 130 ] || fail "Ctrl-C gave status $(exit_status)"
[ -f interrupted.scn ] && ! ls interrupted.scn.*.part >/dev/null 2>&1 || fail "Ctrl-C left no finished recording"
[ "$(trace_frames interrupted.json)" = 0 ] || fail "Ctrl-C left no trace of the first frame"

# Ended without notice (TERM, which Wine does not pass on), the flight leaves its recording
# under the temporary name, made again where its folder went, and it plays as it stands.
mkdir -p rec
start_flight "$scenario" --record rec/cut.scn
sleep 1.5
rm -rf rec
sleep 2
kill -TERM "$orbhost_pid"
wait_for_end 50 "on TERM"
# The temporary file's name is the recording's followed by ".PID-N.part".
cut=$(ls rec/cut.scn.*.part 2>/dev/null | head -n 1)
[ -f "$cut" ] && [ ! -e rec/cut.scn ] || fail "the cut-off recording is not in rec/cut.scn.PID-N.part"
cut_end=$(awk '$1 == "end" { print $2 }' "$cut")
awk -v end="$cut_end" 'BEGIN { exit !(end >= 2.0) }' || fail "the cut-off recording ends at $cut_end s"
wine "$orbhost" --out cut_replay --every 0 --sheet 0 "$cut" >cut_replay.log 2>&1 ||
    fail "the cut-off recording does not play: $(cat cut_replay.log)"

# The flight ended without notice left its private copies of the plug-in in Wine's Temp;
# the next start removes them, and the folder of its own goes when it ends. Only folders
# named as this build names them (orbhost-live-PID-N) are looked at: an older build's, left
# in a prefix that outlived it, is kept for a day.
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
live_folders() { ls -d "$temp"/orbhost-live-*-* 2>/dev/null; }
live_folders >stale.txt
[ -s stale.txt ] || fail "the flight ended by TERM left no private copies in $temp"

# A first build that crashes has no build to go back to: the flight ends with status 3, its
# recording and screenshot finished.
png_complete() {
    [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ]
}
cp "$fixtures/faulty_crash_draw.dll" crash.dll
start_flight "$scenario" --plugin "$(winepath -w "$work/crash.dll")" --record crashed.scn \
    --screenshot crashed.png --trace crashed.json --trace-frames 0:9999
sleep 1
xdotool windowfocus "$window"
sleep 0.2
xdotool key w
sleep 0.3
xdotool key c
wait_for_end 50 "after the first build crashed"
[ "$(exit_status)" = 3 ] || fail "a crash of the first build gave status $(exit_status): $(cat orbhost.log)"
grep -q "crash.dll, load 1: the plug-in crashed in DrawHook at frame [0-9]*: access violation writing 0x00000000 at crash.dll+0x[0-9a-f]*; there is no earlier build to go back to" \
    orbhost.log || fail "stderr did not name the crash: $(cat orbhost.log)"
[ -f crashed.scn ] && ! ls crashed.scn.*.part >/dev/null 2>&1 || fail "the crash left no finished recording"
png_complete crashed.png || fail "the crash left no finished screenshot"
# The trace holds the frames before the one the plug-in crashed in, DrawHook's among them.
trace_frames crashed.json >crashed_frames.txt && [ "$(head -n 1 crashed_frames.txt)" = 0 ] &&
    grep -q '"name":"DrawHook"' crashed.json || fail "the crash left no trace of the frames before it"

# A reloaded build that waits inside the system cannot be stopped: once the limit is past,
# the recording and the screenshot are finished and the flight ends with status 3.
cp "$plugin_dll" ORB-1.0.dll
start_flight "$scenario" --plugin "$(winepath -w "$work/ORB-1.0.dll")" --record slept.scn \
    --screenshot slept.png --plugin-timeout 1 --trace slept.json --trace-frames 0:9999
sleep 1
cp "$fixtures/faulty_hang_sleep_draw.dll" next.dll && mv next.dll ORB-1.0.dll
wait_for 30 title_has "ORB-1.0.dll, load 2" || fail "the sleeping build was not flown: $(title)"
xdotool windowfocus "$window"
sleep 0.2
xdotool key w
sleep 0.3
xdotool key c
wait_for_end 50 "after the reloaded build slept"
[ "$(exit_status)" = 3 ] || fail "a build that slept gave status $(exit_status): $(cat orbhost.log)"
grep -q "ORB-1.0.dll, load 2: the plug-in hung in DrawHook at frame [0-9]*: it did not return within 1 s; it was at " \
    orbhost.log || fail "stderr did not name the hang: $(cat orbhost.log)"
[ -f slept.scn ] && ! ls slept.scn.*.part >/dev/null 2>&1 || fail "the hang left no finished recording"
png_complete slept.png || fail "the hang left no finished screenshot"
trace_frames slept.json >slept_frames.txt && [ "$(head -n 1 slept_frames.txt)" = 0 ] ||
    fail "the hang left no trace of the frames before it"
wine "$orbhost" --out slept_replay --every 0 --sheet 0 slept.scn >slept_replay.log 2>&1 ||
    fail "the recording of the flight that hung does not play: $(cat slept_replay.log)"

# A screenshot that cannot be written leaves the recording whole.
mkdir -p shots
start_flight "$scenario" --record kept.scn --screenshot shots/last.png
sleep 1
while read -r stale; do
    [ ! -e "$stale" ] || fail "the start left the copies of a flight that had ended: $stale"
done <stale.txt
live_folders >own.txt
[ -s own.txt ] || fail "the flight has no folder of private copies in $temp"
rm -rf shots
xdotool windowfocus "$window"
sleep 0.2
xdotool key Escape
wait_for_end 50 "on Esc"
[ "$(exit_status)" = 1 ] || fail "a lost screenshot gave status $(exit_status)"
grep -q "cannot write shots" orbhost.log || fail "the lost screenshot was not named: $(cat orbhost.log)"
wine "$orbhost" --out kept_replay --every 0 --sheet 0 kept.scn >kept_replay.log 2>&1 ||
    fail "the recording beside a lost screenshot does not play: $(cat kept_replay.log)"
while read -r own; do
    [ ! -e "$own" ] || fail "the flight that ended left its copies: $own"
done <own.txt

# A file far larger than a plug-in is refused at once, with no copy of it, and the window
# answers Esc as it always does.
cp "$plugin_dll" ORB-1.0.dll
start_flight "$scenario" --plugin "$(winepath -w "$work/ORB-1.0.dll")"
sleep 1
truncate -s 3G ORB-1.0.dll
wait_for 30 title_has "not flown" || fail "a file of 3 GB was not refused: $(title)"
grep -q "ORB-1.0.dll is 3072 MB, larger than a plug-in can be (256 MB at most)" orbhost.log ||
    fail "stderr did not say why the file of 3 GB was not flown: $(cat orbhost.log)"
copied=$(du -sk $(live_folders) | awk '{ kb += $1 } END { print kb + 0 }')
[ "$copied" -lt 10240 ] || fail "the file of 3 GB was copied into $temp: $copied kB"
xdotool windowfocus "$window"
sleep 0.2
xdotool key Escape
wait_for_end 20 "within 2 s of Esc after a file of 3 GB"
[ "$(exit_status)" = 0 ] || fail "the flight beside a file of 3 GB failed: $(cat orbhost.log)"
rm -f ORB-1.0.dll
