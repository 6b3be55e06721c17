# Wine as this project's runs use it, sourced by what runs Wine (wine-run.sh, windows-test.sh and the
# tests' fresh prefixes): the prefix (WINEPREFIX as set, else the Windows build's own), quiet, and no
# .NET or HTML engine offered, no menu entries made.
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine's own home beside the prefix, so that it links nothing of the machine's user into the prefix
# and writes nothing into the user's menus, icons or settings.
export HOME=$WINEPREFIX-home XDG_CONFIG_HOME=$WINEPREFIX-home/.config XDG_DATA_HOME=$WINEPREFIX-home/.local/share
mkdir -p "$HOME"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
