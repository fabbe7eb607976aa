#!/bin/sh
# The Windows orbhost's runs that open no window load none of the system's windowing,
# drawing, multimedia or shell libraries: under Wine each of them, with the libraries it takes
# in turn, adds tens of milliseconds to every start, as much as a short batch run's frames.
# Wine names every library a process loads on its loader's trace channel.
#   sh start_libraries_test.sh ORBHOST.EXE SCRATCH-FOLDER
set -u
program=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
printf 'at 0 pitch 0\nat 0.1 key W\nend 0.5\n' >short.scn
failed=0

# Runs orbhost with the arguments after the name of the case, and fails the case where it
# loaded one of the libraries that only the live window needs. Each line of the trace starts
# with the number of its process: Wine's own programs that a start may run trace too.
expect_none_loaded() {
    name=$1
    shift
    WINEDEBUG=+pid,+loaddll wine "$program" "$@" </dev/null >out.txt 2>err.txt
    process=$(sed -n 's/^\([0-9a-f]*\):.*Loaded L".*orbhost\.exe".*/\1/p' err.txt | head -1)
    [ -n "$process" ] || {
        echo "$name: Wine's loader said nothing of orbhost.exe: $(head -3 err.txt)" >&2
        failed=1
        return
    }
    loaded=$(grep "^$process:" err.txt |
        grep -io 'Loaded L"[^"]*\\\(user32\|gdi32\|winmm\|shell32\|comctl32\|ole32\)\.dll"')
    if [ -n "$loaded" ]; then
        echo "$name: orbhost $* loaded what only the live window needs:" >&2
        echo "$loaded" >&2
        failed=1
    fi
}

expect_none_loaded "a batch run" --out out --every 0 --sheet 0 short.scn
expect_none_loaded "a batch run with pictures" --out pictures --every 5 short.scn
expect_none_loaded "a bad option" --no-such-option
expect_none_loaded "the command line in words outside the code page" --out 'ö☃' --every 0 \
    --sheet 0 short.scn
exit $failed
