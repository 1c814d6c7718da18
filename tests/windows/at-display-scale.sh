#!/usr/bin/env bash
# Runs a Windows program under Wine at a display scaling of Windows: Wine's dots per inch (96 is
# 100 %, 120 is 125 %, 144 is 150 %) are set for the signed-in user, Wine's server starts again so
# that the program sees them, and 96 is put back afterwards. WINEPREFIX names Wine's Windows.
#
#   at-display-scale.sh DPI WINE PROGRAM [ARGUMENT...]
set -uo pipefail
dpi=$1
wine=$2
shift 2
server="$(dirname "$wine")/wineserver"

set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$server" -k 2>/dev/null
    "$server" -w
}

set_dpi "$dpi"
"$wine" "$@"
status=$?
set_dpi 96
exit $status
