# One stage of a command that runs in stages (test.sh, demo.sh), sourced by both:
#   run_stage COMMAND STAGE LOG DONE
# runs the function stage_STAGE with its output in LOG and shows one line, "COMMAND: STAGE
# ... DONE in N s", or on a failure the end of the log and where it is. Returns the stage's
# status. Call it as a command of its own, never as a condition (if, ||, &&): there the
# shell would ignore the stage's 'set -e'.
run_stage() {
    printf '%s: %s ... ' "$1" "$2"
    stage_start=$(date +%s)
    # A subshell of its own, so that its exit or a failing command under 'set -e' ends only
    # the stage.
    (
        set -e
        "stage_$2"
    ) </dev/null >"$3" 2>&1
    stage_status=$?
    if [ "$stage_status" -eq 0 ]; then
        echo "$4 in $(($(date +%s) - stage_start)) s"
        return 0
    fi
    echo "FAILED after $(($(date +%s) - stage_start)) s; the end of its log:"
    tail -n 60 "$3"
    echo "$1: the whole log of $2 is $3"
    return "$stage_status"
}
