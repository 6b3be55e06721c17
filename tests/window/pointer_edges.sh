#!/usr/bin/env bash
# Over the picture the drawn cursor is the pointer and the desktop's is hidden; over the black borders
# of a window larger than the picture the desktop's pointer shows. The edges are exact: the picture's
# last column and row hide it, the first border column right of it and row below it show it.
# Usage: pointer_edges.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool, import or evilwm is missing.
build=${1:?usage: pointer_edges.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

start_display
start_window_manager
start "$build/tools/ktp_demo" "KTP DEMO"
await 10 "the colour bars" "45 20 0000AA" "639 39 FFFFFF" || abort "no demo picture"
# Full screen, 1400 x 1000: the picture at scale 2 in the middle, with borders round it.
xdotool key alt+Return
waiting "the full screen"
end=$((SECONDS + 20))
while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 1400 ] && [ "$HEIGHT" = 1000 ] && break
    [ $SECONDS -ge $end ] && abort "the window is ${WIDTH}x$HEIGHT after Alt+Enter, expected 1400x1000"
    sleep 0.1
done
left=$((X + (WIDTH - 1280) / 2))
top=$((Y + (HEIGHT - 960) / 2))

# pointer_shows ROOT_X ROOT_Y: whether the desktop's pointer, once there, shows (its image has a pixel
# that is not clear), polled for up to 3 s until it is as expected (EXPECTED: yes or no).
pointer_shows() {
    xdotool mousemove "$1" "$2"
    local end=$((SECONDS + 3)) got
    while :; do
        got=$($python - <<'PY'
from Xlib import display
d = display.Display()
d.xfixes_query_version()
image = d.xfixes_get_cursor_image(d.screen().root)
print("yes" if any(p >> 24 for p in image.cursor_image) else "no")
PY
)
        [ "$got" = "$3" ] && return 0
        [ $SECONDS -ge $end ] && { echo "  at $1,$2 the desktop pointer shows: $got"; return 1; }
        sleep 0.2
    done
}
waiting "the desktop pointer at the picture's edges"
pointer_shows $((left + 640)) $((top + 480)) no || fail "over the picture"
pointer_shows $((left + 1279)) $((top + 480)) no || fail "over the picture's last column"
pointer_shows $((left + 1280)) $((top + 480)) yes || fail "over the border right of the picture"
pointer_shows $((left + 640)) $((top + 959)) no || fail "over the picture's last row"
pointer_shows $((left + 640)) $((top + 960)) yes || fail "over the border below the picture"
pointer_shows $((left - 1)) $((top + 480)) yes || fail "over the border left of the picture"
pointer_shows $((left + 640)) $((top - 1)) yes || fail "over the border above the picture"

close_window
expect_exit 10 "closing the window" 0
[ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"
verdict "pointer edges"
