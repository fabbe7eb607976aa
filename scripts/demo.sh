#!/bin/sh
# The demo: builds the 32-bit Windows DLL and orbhost, flies the demo scenario and the edge
# cases through the real DLL under Wine, and writes the pictures to out/. One line a stage;
# each stage's output (the installer's, the build's, orbhost's) goes to its log in
# build/logs/demo-STAGE.log, and a stage that fails shows the end of its log.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
. scripts/stage.sh

log_dir=build/logs

stage_setup() { orb_setup; }
stage_build() {
    cmake --preset win32
    cmake --build --preset win32 --target orbhost orb_gif_maker
}
stage_fly() {
    # A folder that an older orbhost wrote has no list of its files: those are the demo's.
    for folder in out out/edge_cases; do
        [ -e "$folder/.orbhost.files" ] || rm -f "$folder"/frame_*.png "$folder"/contact_sheet.png \
            "$folder"/plugin.log "$folder"/first_frame_calls.txt "$folder"/frames.csv \
            "$folder"/animation.frames
    done
    sh scripts/orbhost.sh --out out --animation 15 scenarios/demo.scn
}
# The animation's frames, from the real DLL, become a GIF on this machine.
stage_gif() {
    build/win32/gif_maker/orb_gif_maker out/animation.frames out/animation.gif
    rm out/animation.frames
}
stage_edge_cases() { sh scripts/orbhost.sh --out out/edge_cases --every 1 scenarios/edge_cases.scn; }

mkdir -p "$log_dir" || exit 1
for stage in setup build fly gif edge_cases; do
    run_stage demo "$stage" "$log_dir/demo-$stage.log" done
    [ "$?" -eq 0 ] || exit 1
done

echo
echo "The pictures are in out/: the animation out/animation.gif, the contact sheet"
echo "out/contact_sheet.png, a frame a second as out/frame_NNNNN.png, the plug-in's diagnostic"
echo "lines in out/plugin.log, the run's page out/report.html to open in a browser, and the"
echo "edge cases in out/edge_cases/."
