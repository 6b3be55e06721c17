#!/usr/bin/env bash
# Runs a Windows program under Wine in the Windows build's own prefix (build/windows/wine), quietly,
# with SDL2.dll found beside the programs. The build and the tests run everything through it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/wine-env.sh"
# No display for what runs without a window: Wine would otherwise try the X server for every program.
export DISPLAY=${DISPLAY:-}
# SDL2.dll (and anything else built for Windows beside it) from the libraries' folder.
export WINEPATH="Z:${KTP_WINDOWS_DEPS:-$here/build/windows-deps/prefix}/bin${WINEPATH:+;$WINEPATH}"
exec wine "$@"
