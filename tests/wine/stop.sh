#!/bin/sh
# Ends the wineserver that the run started.
wineserver -k || true
