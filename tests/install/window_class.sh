#!/usr/bin/env bash
# The installed program, started from the prefix, opens its window in a real X session under the class
# its menu entry names, so that the desktop puts the running window with its entry and icon.
#   bash tests/install/window_class.sh BUILD_DIR PROGRAM TITLE
here=$(dirname "$0")
source "$here/installed.bash"
program=$2 title=$3
# The window session's own failure count and clean-up take over from here.
source "$here/../window/session.bash"

wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$program.desktop")
[ -n "$wm_class" ] || fail "$program.desktop names no window class"
start "$prefix/bin/$program" "$title"
xdotool search --class "^$wm_class\$" 2>/dev/null | grep -qx "$window" ||
    fail "the $title window is not of the class $wm_class"
if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed $program's window: all checks passed"
