#!/usr/bin/env bash
# RASTRUM in a real window with its own icon and class, started from elsewhere with its directory on the
# command line, worked as a user works it: a click ends the prompt, START, LOAD of a typed icon name draws
# the icon in IconBox, SAVE writes it as an image file holding the same picture as the batch converter
# makes of the icon, and EXIT ends the program with exit code 0.
# Usage: rastrum_roundtrip.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool or import is missing.
build=${1:?usage: rastrum_roundtrip.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

ktpico=$build/ktpico/ktpico
"$ktpico" from-text "$(dirname "$0")/../../samples/huis.txt" -o "$work/run/HUIS.ICO" >/dev/null ||
    abort "ktpico from-text failed"
mkdir "$work/batch"
"$ktpico" to-ktp "$work/run/HUIS.ICO" -o "$work/batch" >/dev/null || abort "ktpico to-ktp failed"
"$ktpico" show "$work/run/HUIS.ICO" >"$work/grid" || abort "ktpico show failed"
mapfile -t icon_box < <(grid_probes 591 11 "$work/grid")

start_dir=/
start "$build/rastrum/rastrum" RASTRUM "$work/run"
# The window shows the program's icon, the picture the desktop's icon theme is drawn from.
check_icon "$(dirname "$0")/../../desktop/icons/rastrum.txt"
check_class rastrum
# The prompt's green letters, then the same places grey once it is over; one letter at a time flashes.
await 20 "the prompt" "114 386 00AA00" "232 386 00AA00" || abort "no prompt"
click 1 320 240
await 20 "the end of the prompt" "114 386 555555" "232 386 555555" "420 386 555555" ||
    abort "the click did not end the prompt"
await_cursor 10 320 310 || abort "the cursor was not placed on the title screen"
click 1 525 315
# The menu at home: its blue title bar and the light grey face of LOAD.
await 20 "the menu" "106 108 0000AA" "161 130 AAAAAA" || abort "START"
choose 135 135
# The name box, black inside.
await 20 "the name box" "300 388 000000" || abort "LOAD"
xdotool type --delay 150 HUIS
xdotool key Return
await 30 "the icon in IconBox" "${icon_box[@]}" || abort "LOAD of HUIS"
choose 200 135

await_file 30 "$work/run/HUIS.ktp" || abort "no HUIS.ktp after 30 s: $(ls "$work/run")"
size=$(stat -c %s "$work/run/HUIS.ktp")
[ "$size" = 518 ] || fail "HUIS.ktp is $size bytes, expected 518"
cmp -s -n 516 "$work/run/HUIS.ktp" "$work/batch/HUIS.KTP" ||
    fail "HUIS.ktp differs from the batch converter's image file: $(cmp -n 516 "$work/run/HUIS.ktp" "$work/batch/HUIS.KTP")"
# SAVE changes nothing on the screen.
await 5 "the icon after SAVE" "${icon_box[@]}" || fail "IconBox after SAVE"

finish 60
echo "rastrum round trip: all checks passed"
