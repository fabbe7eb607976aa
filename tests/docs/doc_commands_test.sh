#!/bin/sh
# The commands that README.md and docs/*.md give in their fenced sh blocks, run as a reader
# runs them, from the top of the repository, and held to the table of what each must do:
# its exit status, a file it makes (removed first, so that it must be this command that
# makes it), a text it prints and a condition after it. A command in the docs that has no
# row fails, so does a row whose command the docs no longer have.
# usage: sh doc_commands_test.sh SOURCE-ROOT TABLE LOG-FOLDER
set -u
root=$1
table=$2
logs=$3
cd "$root" || exit 1
rm -rf "$logs" && mkdir -p "$logs" || exit 1
failures=0
tab=$(printf '\t')

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The docs' commands, one a line: a line continued with a backslash joined to the next, the
# comment after a command and the comment lines left out.
doc_commands() {
    awk '
        /^ *```(sh|shell|bash)[ \t]*$/ { inside = 1; next }
        /^ *```/ { inside = 0; next }
        !inside { next }
        {
            line = $0
            sub(/^[ \t]+/, "", line)
            if (joined != "") line = joined " " line
            if (line ~ /\\$/) { sub(/[ \t]*\\$/, "", line); joined = line; next }
            joined = ""
            if (line ~ /^#/ || line == "") next
            sub(/[ \t]+#.*$/, "", line)
            sub(/[ \t]+$/, "", line)
            print line
        }' README.md docs/*.md
}

grep -v '^#' "$table" | grep . >"$logs/rows.txt"
doc_commands | sort -u >"$logs/docs.txt"
cut -f5 "$logs/rows.txt" | sort -u >"$logs/table.txt"
grep "^first$tab" "$logs/rows.txt" | cut -f5 | sort -u >"$logs/first.txt"
comm -23 "$logs/docs.txt" "$logs/table.txt" >"$logs/missing.txt"
comm -13 "$logs/docs.txt" "$logs/table.txt" | comm -23 - "$logs/first.txt" >"$logs/stale.txt"
while read -r command; do
    fail "the docs give a command that the table has no row for: $command"
done <"$logs/missing.txt"
while read -r command; do
    fail "the table has a row for a command that the docs no longer give: $command"
done <"$logs/stale.txt"

n=0
while IFS="$tab" read -r status file word also command; do
    n=$((n + 1))
    case "$status" in skip*) continue ;; first) status=0 ;; esac
    log="$logs/$n.log"
    [ "$file" = - ] || rm -rf "$file"
    sh -c "$command" </dev/null >"$log" 2>&1
    got=$?
    echo "$got: $command"
    [ "$got" = "$status" ] || fail "status $got, not $status: $command ($(tail -n 3 "$log"))"
    [ "$file" = - ] || [ -e "$file" ] || fail "no $file after: $command"
    [ "$word" = - ] || grep -qF -- "$word" "$log" || fail "no '$word' from: $command"
    [ "$also" = - ] || sh -c "$also" </dev/null >>"$log" 2>&1 || fail "not so: $also, after: $command"
done <"$logs/rows.txt"

[ "$failures" = 0 ] || exit 1
echo "doc_commands: $(wc -l <"$logs/docs.txt" | tr -d ' ') commands of the docs as the table says"
