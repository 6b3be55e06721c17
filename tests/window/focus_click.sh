#!/usr/bin/env bash
# The click that gives the window the focus acts, as in other desktop programs: with another window
# holding the focus, one click on TEGELZET's VIEW, with the focus arriving just before the press as a
# click-to-focus window manager gives it, opens the gallery.
# Usage: focus_click.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import, xev or evilwm is missing.
build=${1:?usage: focus_click.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"
command -v xev >/dev/null 2>&1 || { echo "xev is not installed: skipped"; exit 77; }

cp "$build/samples/HART.KTP" "$work/run/" || abort "no HART.KTP in $build/samples"
"$build/ktpico/ktpico" show "$work/run/HART.KTP" >"$work/grid" || abort "ktpico show failed"
mapfile -t tile < <(grid_probes 4 4 "$work/grid")

# Room beside the program's window for the other one.
screen_size=2000x1000
start_display
start_window_manager
xev -geometry 200x200+1700+300 -event focus >"$work/xev.log" 2>&1 &
other=
for _ in $(seq 100); do
    other=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -1)
    [ -n "$other" ] && break
    sleep 0.1
done
[ -n "$other" ] || abort "the other window did not open"

start "$build/tegelzet/tegelzet" TEGELZET
await_cursor 30 165 165 || abort "the menu did not wait for a choice"
# The pointer rests on VIEW while the other window takes the focus.
point 135 135
sleep 0.3
xdotool windowfocus --sync "$other" || abort "the other window did not take the focus"
[ "$(xdotool getwindowfocus)" = "$other" ] || abort "the focus is not on the other window"
sleep 0.5
# One click, the focus given first and the press at once after it, from one client in that order.
xdotool windowfocus "$window" click 1
await 20 "the gallery after one click" "${tile[@]}" || fail "the click that gave the focus did not act"
verdict "focus click"
