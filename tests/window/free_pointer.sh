#!/usr/bin/env bash
# The desktop's pointer stays free, with a window manager as on a desktop: the menu's opening puts the
# drawn cursor at its start place but leaves the desktop pointer where it was; small relative moves
# take the pointer across the menu's range and out of the window while the drawn cursor waits at the
# range's edge; and a press over another window reaches that window, not the program.
# Usage: free_pointer.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import or evilwm is missing.
build=${1:?usage: free_pointer.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"
command -v xev >/dev/null 2>&1 || { echo "xev is not installed: skipped"; exit 77; }

# Room beside the program's window for another one.
screen_size=2000x1000
start_display
start_window_manager
xev -geometry 200x200+1700+300 -event mouse >"$work/xev.log" 2>&1 &
for _ in $(seq 100); do xdotool search --name '^Event Tester$' >/dev/null 2>&1 && break; sleep 0.1; done

xdotool mousemove 1000 500
start "$build/tegelzet/tegelzet" TEGELZET
await_cursor 30 165 165 || abort "the menu did not put its cursor at its start place"
# shellcheck disable=SC2034
eval "$(xdotool getmouselocation --shell)"
[ "$X,$Y" = "1000,500" ] || fail "the desktop pointer moved to $X,$Y while the menu opened"

# Over INFO's row, then right in steps of 30 pixels, far less than a window's width.
point 200 170
for _ in $(seq 35); do xdotool mousemove_relative 30 0; sleep 0.02; done
eval "$(xdotool getmouselocation --shell)"
[ "$X" -ge 1700 ] && [ "$X" -lt 1900 ] || abort "the desktop pointer is at $X,$Y, not over the other window"
# The menu's range ends at x 225.
await_cursor 10 225 170 || fail "the drawn cursor did not wait at the range's edge"

xdotool click 1
for _ in $(seq 50); do grep -q ButtonPress "$work/xev.log" && break; sleep 0.1; done
grep -q ButtonPress "$work/xev.log" || fail "the other window saw no press"
# The menu goes on waiting: no button was chosen, the cursor is still drawn at the edge.
sleep 1
await_cursor 1 225 170 || fail "the program took the press given over the other window"

# Back into the window, and EXIT.
click 1 200 205
expect_exit 60 EXIT 0
verdict "free pointer"
