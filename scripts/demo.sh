#!/bin/sh
# The demo: builds the 32-bit Windows DLL and orbhost, flies the demo scenario and the edge
# cases through the real DLL under Wine, and writes the pictures to out/. One line a stage;
# each stage's output (the installer's, the build's, orbhost's) goes to its log in
# build/logs/demo-STAGE.log, and a stage that fails shows the end of its log.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh

log_dir=build/logs

stage_setup() { orb_setup; }
stage_build() {
    cmake --preset win32
    cmake --build --preset win32 --target orbhost orb_gif_maker
}
stage_fly() {
    rm -f out/frame_*.png out/edge_cases/frame_*.png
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
    log=$log_dir/demo-$stage.log
    printf 'demo: %s ... ' "$stage"
    start=$(date +%s)
    (
        set -e
        "stage_$stage"
    ) </dev/null >"$log" 2>&1
    if [ "$?" -ne 0 ]; then
        echo "FAILED after $(($(date +%s) - start)) s; the end of its log:"
        tail -n 40 "$log"
        echo "demo: the whole log of $stage is $log"
        exit 1
    fi
    echo "done in $(($(date +%s) - start)) s"
done

echo
echo "The pictures are in out/: the animation out/animation.gif, the contact sheet"
echo "out/contact_sheet.png, a frame a second as out/frame_NNNNN.png, the plug-in's diagnostic"
echo "lines in out/plugin.log, and the edge cases in out/edge_cases/."
