#!/usr/bin/env bash
# TEGELZET in a real window with its own icon and class, worked as a user works it: VIEW shows the one
# image file of the directory as the first tile, the right button goes back to the menu, SAVE and a click
# on that tile and a typed name write it as an icon file, and EXIT ends the program with exit code 0.
# Usage: tegelzet_export.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool or import is missing.
build=${1:?usage: tegelzet_export.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

cp "$build/samples/HART.KTP" "$work/run/" || abort "no HART.KTP in $build/samples"
"$build/ktpico/ktpico" show "$work/run/HART.KTP" >"$work/grid" || abort "ktpico show failed"
mapfile -t tile < <(grid_probes 4 4 "$work/grid")

start "$build/tegelzet/tegelzet" TEGELZET
# The window shows the program's icon, the picture the desktop's icon theme is drawn from.
check_icon "$(dirname "$0")/../../desktop/icons/tegelzet.txt"
check_class tegelzet
# The menu's blue title bar.
await 20 "the menu" "120 108 0000AA" || abort "no menu"

choose 135 135
await 20 "the picture as the first tile" "${tile[@]}" || abort "VIEW"
click 3 300 300
await 20 "the menu again" "120 108 0000AA" || abort "the right button did not end VIEW"
choose 200 135
# The menu gives way to the pick.
await 20 "the pick" "120 108 000000" || abort "SAVE"
await_cursor 10 320 100 || abort "the cursor was not placed for the pick"
click 1 20 20
# The name box: its red frame, black inside.
await 20 "the name box" "243 363 AA0000" "300 380 000000" || abort "picking the tile"
xdotool type --delay 150 abc
xdotool key Return

# The bytes are written one every 10 ms.
await_file 60 "$work/run/ABC.ico" || abort "no ABC.ico after 60 s: $(ls "$work/run")"
size=$(stat -c %s "$work/run/ABC.ico")
[ "$size" = 766 ] || fail "ABC.ico is $size bytes, expected 766"
# The icon file's palette entry i as RRGGBB: the bright colours built from 00 and FF only.
icon_palette=(000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF)
icotool -l "$work/run/ABC.ico" | grep -q -- '--width=32 --height=32 --bit-depth=4 --palette-size=16' ||
    fail "icotool lists $(icotool -l "$work/run/ABC.ico" 2>&1)"
$python - "$work/run/ABC.ico" "$work/grid" "${icon_palette[@]}" <<'PY' || fail "the icon's colours"
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
rows = open(sys.argv[2]).read().split()
palette = sys.argv[3:]
bad = [(x, y) for y in range(32) for x in range(32)
       if "%02X%02X%02X" % image.getpixel((x, y)) != palette[int(rows[y][x], 16)]]
for x, y in bad[:10]:
    print("  icon pixel %d,%d is %02X%02X%02X, expected %s" % (x, y, *image.getpixel((x, y)), palette[int(rows[y][x], 16)]))
sys.exit(1 if bad else 0)
PY

finish 60
echo "tegelzet export: all checks passed"
