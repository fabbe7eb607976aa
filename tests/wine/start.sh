#!/bin/sh
# Creates the prefix on first use and keeps one wineserver, with Wine's own background
# services, running for the whole test run. Everything started here gets /dev/null for
# its output: a service that inherited a test's pipe would keep the test runner waiting.
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "wine: cannot create the prefix $WINEPREFIX" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
