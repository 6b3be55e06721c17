#!/usr/bin/env bash
# A button held while the focus goes to another window counts as let go: the program is not left with
# a button that stays down for ever. Through the hosts' demo, which paints yellow under the cursor while
# the left button is down: held, it paints; the focus taken away meanwhile, the pointer moved on (still
# held, so still the demo's), nothing more is painted.
# Usage: focus_buttons.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import, xev or evilwm is missing.
build=${1:?usage: focus_buttons.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"
command -v xev >/dev/null 2>&1 || { echo "xev is not installed: skipped"; exit 77; }

# Room beside the program's window for the other one.
screen_size=2000x1000
start_display
start_window_manager
xev -geometry 200x200+1700+300 -event focus >"$work/xev.log" 2>&1 &
other=
waiting "the other window"
for _ in $(seq 100); do
    other=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -1)
    [ -n "$other" ] && break
    sleep 0.1
done
[ -n "$other" ] || abort "the other window did not open"

start "$build/tools/ktp_demo" "KTP DEMO"
await 10 "the colour bars" "45 20 0000AA" "639 39 FFFFFF" || abort "no demo picture"
xdotool windowfocus --sync "$window" || abort "the demo did not take the focus"

point 300 150
xdotool mousedown 1
await 10 "the spot painted while the button is held" "300 150 FFFF55" || abort "the held button did not paint"
xdotool windowfocus --sync "$other" || abort "the other window did not take the focus"
[ "$(xdotool getwindowfocus)" = "$other" ] || abort "the focus is not on the other window"
sleep 0.5
# Still held, further on: a button the program still took for down would paint here.
point 400 150
sleep 1
import -window root "$work/after.png" 2>/dev/null || abort "no shot of the screen"
probe "$work/after.png" "400 150 000000" "300 150 FFFF55" || {
    cat "$work/mismatch"
    fail "a button held as the focus left stayed down for the program"
}
xdotool mouseup 1

close_window
expect_exit 10 "closing the window" 0
[ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"
verdict "focus buttons"
