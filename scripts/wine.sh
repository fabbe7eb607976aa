#!/bin/sh
# Wine as this project runs it, set up in this one place for scripts/orbhost.sh, the
# tests' Wine fixture and the build: a prefix of its own, made once and quietly with no
# installer asked for, Wine's own messages off, and no menu entries or file types written
# into the home folder. Sourced:
#   orb_wine_environment PREFIX   exports the environment for the prefix
#   orb_wine_prefix               makes the prefix if it is missing; fails with a message
#   orb_wine_print_environment    prints the environment, a VARIABLE=value a line

orb_wine_environment() {
    WINEPREFIX=$1
    WINEDEBUG=-all
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
}

# Everything started here gets /dev/null for its output: a service that inherited a
# caller's pipe would keep the caller waiting.
orb_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wineserver -w
    fi
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    echo "wine: cannot make the prefix $WINEPREFIX" >&2
    return 1
}

orb_wine_print_environment() {
    printf 'WINEPREFIX=%s\nWINEDEBUG=%s\nWINEDLLOVERRIDES=%s\n' \
        "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES"
}
