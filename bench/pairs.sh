# shellcheck shell=sh
# Interleaved pairs of measurements of two trees, for the benchmarks that compare a tree with
# an older one: every pair measures both, the order turning from pair to pair so that
# neither tree always runs on a machine the other has just warmed or loaded. Sourced:
#   orb_pairs_run COUNT MEASURE TREE [BEFORE]
# calls "MEASURE TREE" (and "MEASURE BEFORE") COUNT times each; MEASURE prints one figure,
# or several separated by spaces, the first of which is compared. It prints each pair's
# figures and, with two trees, the ratio TREE / BEFORE of the first figure, then the range
# and median of each tree's first figure and of the ratios.

# The median, least and greatest of the numbers on standard input, one a line.
orb_pairs_spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit 1
        median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %.3g, %.3g to %.3g", median, v[1], v[NR] }'
}

orb_pairs_run() {
    pairs_count=$1 pairs_measure=$2 pairs_tree=$3 pairs_before=${4:-}
    pairs_work=$(mktemp -d)
    for pairs_pair in $(seq "$pairs_count"); do
        if [ -z "$pairs_before" ]; then
            pairs_now=$("$pairs_measure" "$pairs_tree")
            echo "run $pairs_pair: $pairs_now"
            echo "${pairs_now%% *}" >>"$pairs_work/now"
            continue
        fi
        if [ $((pairs_pair % 2)) -eq 1 ]; then
            pairs_now=$("$pairs_measure" "$pairs_tree")
            pairs_old=$("$pairs_measure" "$pairs_before")
        else
            pairs_old=$("$pairs_measure" "$pairs_before")
            pairs_now=$("$pairs_measure" "$pairs_tree")
        fi
        pairs_ratio=$(awk -v a="${pairs_now%% *}" -v b="${pairs_old%% *}" 'BEGIN { printf "%.2f", a / b }')
        echo "pair $pairs_pair: now $pairs_now, before $pairs_old, now/before $pairs_ratio"
        echo "${pairs_now%% *}" >>"$pairs_work/now"
        echo "${pairs_old%% *}" >>"$pairs_work/before"
        echo "$pairs_ratio" >>"$pairs_work/ratio"
    done
    echo "now ($pairs_tree): $(orb_pairs_spread <"$pairs_work/now")"
    if [ -n "$pairs_before" ]; then
        echo "before ($pairs_before): $(orb_pairs_spread <"$pairs_work/before")"
        echo "now/before, pair by pair: $(orb_pairs_spread <"$pairs_work/ratio")"
    fi
    rm -rf "$pairs_work"
}

# Keeps the Wine server of a tree's prefix running for 30 s after its last program, so that
# no run of either tree pays for starting one: Wine ends it 3 s after the last program by
# default, which a pair's other run may or may not outlast. A server already running is
# left as it is.
orb_pairs_wine_server() {
    (
        . "$(dirname "$0")/../scripts/wine.sh"
        orb_wine_environment "$1/build/win32/wineprefix"
        wineserver -p30 2>/dev/null || true
    )
}
