#!/usr/bin/env bash
# The Windows build's tests under Wine (scripts/windows.sh --test runs this after the build): in the
# build's own Wine prefix (build/windows/wine), with one Wine server for the whole run. The tests'
# temporary directories are C:\tmp, so that the programs show the same directory names as on Linux.
# Tests that need Linux's own tools are left out; tests/windows_excluded.txt names each, with why.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export WINEPREFIX=$root/build/windows/wine
export WINEDEBUG=-all
# Wine's own home (as in wine-run.sh): nothing of the machine's user is linked or written.
export HOME=$WINEPREFIX-home XDG_CONFIG_HOME=$WINEPREFIX-home/.config XDG_DATA_HOME=$WINEPREFIX-home/.local/share
mkdir -p "$HOME"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY= wineboot --init >/dev/null 2>&1
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX/drive_c/tmp"
DISPLAY= wine reg add 'HKCU\Environment' /v TEMP /d 'C:\tmp' /f >/dev/null 2>&1
DISPLAY= wine reg add 'HKCU\Environment' /v TMP /d 'C:\tmp' /f >/dev/null 2>&1
excluded=$(awk '!/^[[:space:]]*(#|$)/ {print $1}' tests/windows_excluded.txt | paste -sd '|')
DISPLAY= ctest --preset windows -j "$jobs" ${excluded:+-E "$excluded"} "$@"
