#!/usr/bin/env bash
# Runs a Windows program under Wine in the Windows build's own prefix (build/windows/wine), quietly,
# with SDL2.dll found beside the programs. The build and the tests run everything through it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine's own home, so that it links nothing of the machine's user into the prefix and writes nothing
# into the user's menus, icons or settings.
export HOME=$WINEPREFIX-home XDG_CONFIG_HOME=$WINEPREFIX-home/.config XDG_DATA_HOME=$WINEPREFIX-home/.local/share
mkdir -p "$HOME"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
# No display for what runs without a window: Wine would otherwise try the X server for every program.
export DISPLAY=${DISPLAY:-}
# SDL2.dll (and anything else built for Windows beside it) from the libraries' folder.
export WINEPATH="Z:${KTP_WINDOWS_DEPS:-$here/build/windows-deps/prefix}/bin${WINEPATH:+;$WINEPATH}"
exec wine "$@"
