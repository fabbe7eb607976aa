#!/bin/sh
# orbhost compare as a user runs it: its exit statuses and one-line messages on pictures
# that orbhost drew, diff pictures written whole, and a scenario named compare.
# usage: sh compare_command_test.sh WORK-FOLDER ORBHOST-COMMAND...
# The command may start with an emulator (wine); relative paths are the work folder's.
set -u
work=$1
shift
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect STATUS TEXT ARGS...: orbhost ends with STATUS, and TEXT is in what it printed.
expect() {
    want=$1 text=$2
    shift 2
    "$@" </dev/null >out.txt 2>err.txt
    status=$?
    [ "$status" = "$want" ] || fail "status $status, not $want: $* ($(cat out.txt err.txt))"
    cat out.txt err.txt | grep -qF -- "$text" || fail "no '$text' from: $*; it said: $(cat out.txt err.txt)"
}

# A small screen, a picture a second; the second flight pitches up at 1 s.
printf 'rate 1\nscreen 64 48\nat 0 pitch 0\nat 0 key W\nend 1\n' >level.scn
printf 'rate 1\nscreen 64 48\nat 0 pitch 0\nat 0 key W\nat 1 pitch 10\nend 1\n' >pitched.scn
"$@" --out level --sheet 0 level.scn </dev/null 2>/dev/null || fail "no pictures of level.scn"
"$@" --out again --sheet 0 level.scn </dev/null 2>/dev/null || fail "no second flight"
"$@" --out pitched --sheet 0 pitched.scn </dev/null 2>/dev/null || fail "no pictures of pitched.scn"
mkdir -p fewer && cp level/frame_00000.png fewer/
# A picture whose image data no longer matches its CRC: the last chunk's CRC zeroed.
cp level/frame_00000.png broken.png
size=$(wc -c <broken.png)
printf '\000\000\000\000' | dd of=broken.png bs=1 seek=$((size - 16)) conv=notrunc 2>/dev/null

while IFS='|' read -r want text arguments; do
    eval "expect \"\$want\" \"\$text\" \"\$@\" $arguments"
done <<CASES
0|orbhost: every pixel the same in 2 pictures|compare level again
0|orbhost: every pixel the same in 1 picture|compare level/frame_00001.png again/frame_00001.png
1|frame_00001.png: |compare level pitched
1|orbhost: 1 of 2 pictures differs|compare level pitched
1|frame_00001.png: only in level|compare level fewer
0|Exit status:|compare --help
2|ACTUAL is required|compare level
2|--bogus|compare level again --bogus
2|level/plugin.log is not a PNG picture|compare level/plugin.log again/plugin.log
2|cannot open missing.png|compare missing.png level/frame_00000.png
2|broken.png is a broken PNG: the CRC of chunk 'IDAT' is wrong|compare level/frame_00000.png broken.png
2|cannot compare a folder with a file|compare level again/frame_00000.png
2|whose pictures the diff pictures would overwrite|compare level pitched --diff pitched
1|the diff picture is diffs/frame_00001.png|compare level pitched --diff diffs
CASES

# The diff picture is a whole PNG, and only the differing pair has one.
[ "$(tail -c 8 diffs/frame_00001.png | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ] ||
    fail "diffs/frame_00001.png is no whole PNG"
[ "$(ls diffs)" = frame_00001.png ] || fail "diffs/ holds $(ls diffs)"
# Once the pictures are the same, the earlier diff picture goes.
expect 0 "every pixel the same" "$@" compare level again --diff diffs
[ -z "$(ls diffs)" ] || fail "an earlier diff picture stayed: $(ls diffs)"

# The diff folder is the comparison's as an output folder is a run's: what it wrote there is
# replaced and removed; a file of a diff picture's name that it did not write refuses it.
expect 1 "the diff picture is diffs/frame_00001.png" "$@" compare level pitched --diff diffs
expect 1 "the diff picture is diffs/frame_00001.png" "$@" compare level pitched --diff diffs
# One folder a case: the refusal names the first such file it finds.
for folder in users_differing users_same users_single; do mkdir -p $folder; done
echo "the user's" >users_differing/frame_00001.png
echo "the user's" >users_same/frame_00000.png
echo "the user's" >users_single/frame_00000.png
while IFS='|' read -r want text arguments; do
    eval "expect \"\$want\" \"\$text\" \"\$@\" $arguments"
done <<CASES
2|users_differing/frame_00001.png was not written by orbhost|compare level pitched --diff users_differing
2|users_same/frame_00000.png was not written by orbhost|compare level pitched --diff users_same
2|users_single/frame_00000.png was not written by orbhost|compare level/frame_00000.png again/frame_00000.png --diff users_single
2|--diff: the value is empty|compare level pitched --diff ""
2|--diff: the value is empty|compare level pitched --diff=
CASES
for file in users_differing/frame_00001.png users_same/frame_00000.png users_single/frame_00000.png; do
    [ "$(cat $file)" = "the user's" ] || fail "$file of the user's was replaced or removed"
done

# The page of --report is a file of compare's own: written whole, replaced when compare wrote
# it, and refused where it would replace anything else, a picture above all.
expect 1 "the report is pages/level.html" "$@" compare level pitched --report pages/level.html
tail -c 8 pages/level.html | grep -q "</html>" || fail "pages/level.html is no whole page"
grep -q 'class="pair differs" data-name="frame_00001.png"' pages/level.html ||
    fail "the page has no section of the differing pair"
expect 0 "the report is pages/level.html" "$@" compare level again --report pages/level.html
grep -q 'class="pair differs"' pages/level.html && fail "the page of the earlier comparison stayed"
echo "the user's" >users_page.html
mkdir -p page_folder
cp level/frame_00000.png picture.dat
cp level/frame_00000.png picture_copy.dat
ln -sf pages/level.html linked.html
while IFS='|' read -r want text arguments; do
    eval "expect \"\$want\" \"\$text\" \"\$@\" $arguments"
done <<CASES
2|users_page.html was not written by orbhost compare: remove it or choose another name|compare level pitched --report users_page.html
2|cannot write page_folder: it is a folder|compare level pitched --report page_folder
2|--report picture.dat is the picture picture.dat, which the page would replace|compare picture_copy.dat picture.dat --report picture.dat
2|the page's name may not end in .png|compare level pitched --report page.png
2|--report: the value is empty|compare level pitched --report ""
2|cannot open missing|compare missing level --report pages/missing.html
CASES
[ "$(cat users_page.html)" = "the user's" ] || fail "users_page.html of the user's was replaced"
[ -e pages/missing.html ] && fail "a comparison that could not start left a page"
case "$*" in
*.exe) ;;
*) expect 2 "cannot write linked.html: it is a link" "$@" compare level pitched --report linked.html ;;
esac
cmp -s level/frame_00000.png picture.dat || fail "picture.dat was replaced"

# A FIFO among the pictures is no picture, and is not waited on; the others are compared.
mkdir -p piped && cp level/frame_0000[01].png piped/ && mkfifo piped/x.png
mkdir -p unpiped && cp level/frame_0000[01].png unpiped/ && cp level/frame_00000.png unpiped/x.png
expect 2 "piped/x.png: it is not a plain file" timeout 20 "$@" compare unpiped piped
grep -q "every pixel the same in 2 pictures; 1 picture could not be read" out.txt ||
    fail "the other pictures were not compared: $(cat out.txt)"

# On Windows two names that differ only in case are one: a folder that holds both cannot
# be paired. Elsewhere they are two pictures.
mkdir -p cased_a cased_b
for folder in cased_a cased_b; do
    cp level/frame_00000.png $folder/a.png
    cp level/frame_00001.png $folder/A.png
done
case "$*" in
*.exe) expect 2 "cased_a/A.png and cased_a/a.png differ only in case" "$@" compare cased_a cased_b ;;
*) expect 0 "every pixel the same in 2 pictures" "$@" compare cased_a cased_b ;;
esac
# A picture paired by a name of another case, where case does not count.
mkdir -p cased_c && cp level/frame_00000.png cased_c/FRAME_00000.PNG && cp level/frame_00001.png cased_c/
case "$*" in
*.exe) expect 0 "every pixel the same in 2 pictures" "$@" compare level cased_c ;;
*) expect 1 "FRAME_00000.PNG: only in cased_c" "$@" compare level cased_c ;;
esac

# The command takes the first word only; a scenario of that name is given with its folder.
cp level.scn compare
expect 0 "2 frames drawn" "$@" --out named --sheet 0 ./compare

[ $failures = 0 ] || {
    echo "$failures failed" >&2
    exit 1
}
