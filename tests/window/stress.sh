#!/usr/bin/env bash
# The window under stress, with a window manager: a burst of 10,000 pointer motions in about a second,
# with a click on VIEW early in it, neither loses the click nor stalls the picture (TEGELZET's 176
# tiles are drawn); Alt+Enter and the close request given as the heaviest screens begin (TEGELZET's
# 176 tiles, RASTRUM's byte dump) are answered.
# Usage: stress.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import or evilwm is missing.
build=${1:?usage: stress.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

for n in $(seq -w 1 176); do cp "$build/samples/HART.KTP" "$work/run/T$n.KTP" || abort "no HART.KTP"; done
"$build/ktpico/ktpico" show "$work/run/T001.KTP" >"$work/grid" || abort "ktpico show failed"
# The first tile's and the last tile's pictures, at (4, 4) and (604, 404).
mapfile -t tiles < <(grid_probes 4 4 "$work/grid"; grid_probes 604 404 "$work/grid")

start_display
start_window_manager
start "$build/tegelzet/tegelzet" TEGELZET
await_cursor 30 165 165 || abort "no menu"

# 10,000 motions all over the picture, paced over a second; after the first thousand a click on VIEW
# (135, 135), with the motions going on at once.
$python - "$left" "$top" <<'PY' || abort "the burst could not be sent"
import random, sys, time
from Xlib import X, display
from Xlib.ext import xtest
d = display.Display()
left, top = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(13)
start = time.monotonic()
for i in range(10000):
    if i == 1000:
        xtest.fake_input(d, X.MotionNotify, x=left + 2 * 135 + 1, y=top + 2 * 135 + 1)
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
    xtest.fake_input(d, X.MotionNotify, x=left + rng.randrange(1280), y=top + rng.randrange(960))
    if i % 100 == 99:
        d.flush()
        ahead = start + (i + 1) / 10000 - time.monotonic()
        if ahead > 0:
            time.sleep(ahead)
d.sync()
PY
await 30 "the 176 tiles after the burst" "${tiles[@]}" || abort "the click in the burst was lost"

# Back to the menu; VIEW again, and Alt+Enter at once: the full screen comes while the tiles are drawn.
click 3 300 300
await_cursor 20 165 165 || abort "the right button did not end VIEW"
click 1 135 135
xdotool key alt+Return
# await_geometry W H: polls until the program's window is W x H; the picture's place follows.
await_geometry() {
    local end=$((SECONDS + 20)) WIDTH HEIGHT X Y SCREEN
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
            left=$((X + (WIDTH - 1280) / 2))
            top=$((Y + (HEIGHT - 960) / 2))
            return 0
        fi
        [ $SECONDS -ge $end ] && { echo "FAIL: the window is ${WIDTH}x$HEIGHT, expected $1x$2"; return 1; }
        sleep 0.1
    done
}
await_geometry 1400 1000 || fail "Alt+Enter during the tiles"
await 30 "the 176 tiles in full screen" "${tiles[@]}" || fail "the tiles in full screen"

# The close request as VIEW begins once more.
click 3 300 300
await_cursor 20 165 165 || abort "the right button did not end VIEW"
click 1 135 135
close_window
expect_exit 10 "closing TEGELZET as it draws its tiles" 0

# RASTRUM's byte dump: Alt+Enter and the close request as it begins.
"$build/ktpico/ktpico" from-text "$(dirname "$0")/../../samples/huis.txt" -o "$work/run/HUIS.ICO" >/dev/null ||
    abort "ktpico from-text failed"
start "$build/rastrum/rastrum" RASTRUM
await 20 "the prompt" "114 386 00AA00" || abort "no prompt"
click 1 320 240
await_cursor 20 320 310 || abort "the title screen"
click 1 525 315
await_cursor 20 165 165 || abort "START"
click 1 135 135
await 20 "the name box" "300 388 000000" || abort "LOAD"
xdotool type --delay 100 HUIS
xdotool key Return alt+Return
await_geometry 1400 1000 || fail "Alt+Enter during the byte dump"
await_cursor 30 165 165 || abort "no menu after the byte dump"
click 1 135 135
await 20 "the name box again" "300 388 000000" || abort "LOAD again"
xdotool type --delay 100 HUIS
xdotool key Return
close_window
expect_exit 10 "closing RASTRUM as its byte dump begins" 0
[ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"
verdict stress
