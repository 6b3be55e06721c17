#!/usr/bin/env bash
# The window host in a real window under Xvfb, driven through the hosts' demo program: the picture at a
# whole scale, the pointer driving the drawn cursor, a click drawing where it points, typed keys, the
# cursor placed and confined by the program while the real pointer stays free, refresh off as black,
# Alt+Enter kept from the program, and closing the window ending the process with exit code 0.
# Usage: demo_window.sh BUILD_DIR. Exit 77 (skipped) only when Xvfb, xdotool or import is missing.
build=${1:?usage: demo_window.sh BUILD_DIR}
# shellcheck source=session.bash
source "$(dirname "$0")/session.bash"
demo=$build/tools/ktp_demo

start "$demo" "KTP DEMO"
scale=2

# check NAME "X Y RRGGBB"...: the screen pixels X, Y of the picture come to have those colours (polled,
# so that the check waits for what the program has drawn rather than for a time).
check() {
    local name=$1
    shift
    await 10 "$name" "$@" || fail "$name"
}

# check_pointer X Y: the real pointer comes to be over screen pixel X, Y.
check_pointer() {
    local end=$((SECONDS + 10)) px py
    while :; do
        eval "$(xdotool getmouselocation --shell)"
        px=$(( (X - left) / scale )) py=$(( (Y - top) / scale ))
        [ "$px" = "$1" ] && [ "$py" = "$2" ] && return 0
        [ $SECONDS -ge $end ] && { fail "pointer over $px,$py, expected $1,$2"; return 1; }
        sleep 0.1
    done
}

# Colour bars along the top, 40 pixels each.
check bars "45 20 0000AA" "639 39 FFFFFF" "250 20 AA5500" "100 300 000000"

# The hand follows the pointer one to one: hot spot column 1 row 0, row 11 white from column 1 to 14.
point 200 200
check cursor "205 211 FFFFFF" "212 211 FFFFFF" "199 211 000000" "200 200 000000"

# A held left button paints a yellow spot under the hot spot.
point 300 150
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
point 500 400
check click "300 150 FFFF55" "298 148 FFFF55" "302 152 FFFF55" "304 150 000000" "296 150 000000"

# The right button sounds a tone while it is held; the program must simply go on.
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3

# Typed text lands in the bottom row, light green.
xdotool type --delay 100 "WW"
check typed "0 462 55FF55" "8 462 55FF55" "16 462 000000"

# The program puts the cursor in the middle: the drawn cursor goes there, the real pointer stays.
point 100 300
xdotool type "p"
check_pointer 100 300
check placed "325 251 FFFFFF"

# The program confines the cursor to 100..539 x 100..379: with the real pointer outside that range the
# drawn cursor waits at its edge, and the real pointer is not held.
xdotool type "g"
point 20 20
check_pointer 20 20
check confined "105 111 FFFFFF"

# Refresh off shows black; on again the picture is back.
xdotool type "v"
check dark "45 20 000000" "639 39 000000" "300 150 000000"
xdotool type "v"
check lit "45 20 0000AA" "300 150 FFFF55"

# Alt+Enter belongs to the host: a W typed after it follows the first two directly. Without a window
# manager full screen may leave the picture elsewhere, so this looks at where the green text ends
# relative to where it starts, and comes last.
xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
xdotool type "W"
# Polled until the third W shows: a leaked Enter would leave it further on for good.
alt_enter_typed() {
    import -window root "$work/alt_enter.png" 2>/dev/null || return 1
    $python - "$work/alt_enter.png" "$scale" >"$work/mismatch" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
scale = int(sys.argv[2])
xs = [x for x in range(image.width) for y in range(image.height - 100, image.height) if image.getpixel((x, y)) == (0x55, 0xFF, 0x55)]
if not xs:
    print("  no typed text on the screen")
    sys.exit(1)
# Three W in cells 8 wide end in the third cell; a leaked Enter would push the last one further.
width = (max(xs) - min(xs)) // scale + 1
if not 17 <= width <= 24:
    print("  typed text is %d pixels wide, expected three characters" % width)
    sys.exit(1)
PY
}
end=$((SECONDS + 10))
until alt_enter_typed; do
    [ $SECONDS -ge $end ] && { cat "$work/mismatch"; fail "alt_enter"; break; }
    sleep 0.2
done

# Closing the window (the window manager's delete request) ends the program with exit code 0.
close_window
expect_exit 5 "closing the window" 0
[ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"

# Ctrl-C in the terminal ends the program through the host at once, as an interrupted process.
"$demo" >"$work/out2" 2>"$work/err2" &
program_pid=$!
for _ in $(seq 100); do
    xdotool search --name '^KTP DEMO$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.5
kill -INT "$program_pid"
expect_exit 3 Ctrl-C 130

verdict "window host"
