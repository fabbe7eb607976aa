#!/bin/sh
# Runs every test of a native build under valgrind memcheck, each in its own working
# directory and environment as ctest would run it. Any memory error or any leak (definite,
# indirect or possible) fails the run: a window's data block that is not freed when the
# window goes shows as a definite leak.
#   sh scripts/memcheck.sh [build directory, default build/native]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/native}
log_dir=$build/memcheck
mkdir -p "$log_dir"

memcheck_test() {
    name=$1 dir=$2 environment=$3
    shift 3
    if [ "$#" -eq 0 ]; then
        echo "memcheck: $name is not built" >&2
        return 1
    fi
    # Programs that are not this build's own (shell scripts, system tools) run as they are.
    case $1 in
    "$(cd "$build" && pwd)"/*) ;;
    *)
        echo "memcheck: $name runs a program outside the build, not checked"
        return 0
        ;;
    esac
    echo "memcheck: $name"
    (cd "$dir" && orb_export_lines "$environment" &&
        valgrind --quiet --error-exitcode=99 --leak-check=full \
        --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible \
        --log-file="$OLDPWD/$log_dir/$name.log" "$@" >/dev/null) || {
        echo "memcheck: $name failed; valgrind says:" >&2
        cat "$log_dir/$name.log" >&2
        return 1
    }
}

# Exports each NAME=value of $1, where a unit separator ends each one.
orb_export_lines() {
    set -f
    old_ifs=$IFS
    IFS=$(printf '\037')
    for assignment in $1; do
        export "$assignment"
    done
    IFS=$old_ifs
    set +f
}

# One line per test: its name, working directory, environment and command, quoted for the
# shell. The long checks outside the test run are left out here too, and so are the tests
# labelled outside_memcheck, each of which says why (a touch of guarded memory on purpose,
# or modes of the processor that valgrind's does not keep).
ctest --test-dir "$build" --label-exclude '^(exhaustive|docs_commands|outside_memcheck)$' --show-only=json-v1 |
    jq -r '.tests[] | [.name,
        ((.properties // []) | map(select(.name == "WORKING_DIRECTORY")) | .[0].value // "."),
        ((.properties // []) | map(select(.name == "ENVIRONMENT")) | .[0].value // [] | join("\u001f")),
        (.command // [])[]] | @sh' >"$log_dir/tests"

failed=0
while read -r line; do
    eval "memcheck_test $line" || failed=1
done <"$log_dir/tests"
[ "$failed" -eq 0 ] && echo "memcheck: no errors, no leaks"
exit "$failed"
