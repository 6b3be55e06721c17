#!/usr/bin/env bash
# The host's own keys act once per press, however long they are held: Alt+Enter held while the
# keyboard repeats it (the display's autorepeat, as a user's held key gives) makes the window full
# screen once and keeps it so.
# Usage: held_keys.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import or evilwm is missing.
build=${1:?usage: held_keys.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

start_display
start_window_manager
start "$build/tegelzet/tegelzet" TEGELZET
await_cursor 30 165 165 || abort "no menu"
xset r on 2>/dev/null
xset r rate 200 30 2>/dev/null

# geometry: the window's size now, as WxH.
geometry() {
    local WIDTH HEIGHT X Y SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x$HEIGHT"
}
# Held for 2 s, about 50 repeats at 30 a second after the first 200 ms; the size sampled meanwhile and
# for a second after, each change once.
waiting "the window's sizes while Alt+Enter is held"
xdotool keydown alt+Return
for _ in $(seq 20); do geometry; sleep 0.1; done >"$work/sizes"
xdotool keyup alt+Return
for _ in $(seq 10); do geometry; sleep 0.1; done >>"$work/sizes"
seen=$(uniq "$work/sizes" | tr '\n' ' ')
[ "$seen" = "1280x960 1400x1000 " ] || [ "$seen" = "1400x1000 " ] ||
    fail "the sizes while Alt+Enter was held and after: $seen, expected 1280x960 then 1400x1000 for good"
close_window
expect_exit 10 "closing the window" 0
[ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"
verdict "held keys"
