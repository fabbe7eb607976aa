#!/bin/sh
# Makes the prefix on first use and keeps one wineserver, with Wine's own background
# services, running for the whole test run.
#   sh start.sh SOURCE-FOLDER
. "$1/scripts/wine.sh"
orb_wine_prefix || exit 1
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
