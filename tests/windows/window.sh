#!/usr/bin/env bash
# The Windows programs in a real window, under Wine on Xvfb, worked by xdotool as a user would:
# TEGELZET shows its menu over the title screen, answers VIEW and the right button, and ends through
# EXIT with 0; RASTRUM shows its prompt, answers the click that ends it and START, and ends likewise.
# Each window carries its program's own icon.
# The same probes as the Linux window tests (tests/window/session.bash), and at each settled moment
# (TEGELZET's menu over its title screen; RASTRUM's title screen once the prompt has ended, and its
# menu) the whole window compared with what the build's replay `screen` shows at that point of a
# script. The mouse cursor is drawn by the host over the picture, in the window as in replay's
# `screen`, so it is compared too; the desktop's pointer is no part of a root window shot, and it stays
# still once the program has placed its cursor.
# Ctrl+F5 over TEGELZET's menu writes video memory, as replay's shot has it, into the known Pictures
# folder, moved for the run.
#   bash window.sh BUILD_DIR
build=${1:?usage: window.sh BUILD_DIR}
source "$(dirname "$0")/../window/session.bash"
root=$(cd "$(dirname "$0")/../.." && pwd)
# Wine in the build's prefix, one server for the run, the build's SDL2.dll.
export WINEPREFIX=$build/wine
for id in tegelzet rastrum; do
    printf '#!/usr/bin/env bash\nexec bash %q %q "$@"\n' "$root/scripts/wine-run.sh" "$build/$id/$id.exe" >"$work/$id"
    chmod +x "$work/$id"
done

# The references: replay's screens, each at the moment the window is compared, run in the directory
# the programs start in (RASTRUM's menu shows it), the scripts and screens kept apart.
mkdir "$work/ref"
reference() { # PROGRAM NAME SCRIPT: $work/ref/NAME.png
    printf '%b' "$3" >"$work/ref/$2.txt"
    (cd "$start_dir" && DISPLAY='' bash "$root/scripts/wine-run.sh" "$build/tools/replay.exe" "$1" "Z:$work/ref/$2.txt") \
        >"$work/ref/$2.out" 2>&1 || abort "replay $1 $2.txt: $(head -5 "$work/ref/$2.out")"
}
end_prompt='wait 1000\nwait 300\npress left\nwait 500\nrelease left\nwait 100\n'
reference tegelzet tegelzet-menu "wait 5000\nscreen Z:$work/ref/tegelzet-menu.png\nshot Z:$work/ref/tegelzet-memory.png\n"
reference rastrum rastrum-title "${end_prompt}wait 2000\nscreen Z:$work/ref/rastrum-title.png\n"
reference rastrum rastrum-menu \
    "${end_prompt}move 525 315\nclick left 100\nwait 3000\nscreen Z:$work/ref/rastrum-menu.png\n"
[ -z "$(ls -A "$start_dir")" ] || abort "replay left files where the programs start: $(ls "$start_dir")"

# Ctrl+F5 writes into the user's Pictures folder, the known folder: moved for this run to a folder of
# its own (as a user may move it), where a guessed path would not lead, and put back at the end.
folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
registry() { DISPLAY='' bash "$root/scripts/wine-run.sh" reg "$@" >/dev/null 2>&1; }
saved=$(DISPLAY='' bash "$root/scripts/wine-run.sh" reg query "$folders" /v "My Pictures" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *My Pictures *REG_EXPAND_SZ *//p')
[ -n "$saved" ] || abort "the prefix has no Pictures folder in $folders"
pictures=$(mktemp -d "$WINEPREFIX/drive_c/tmp/pictures.XXXXXX")
trap 'registry add "$folders" /v "My Pictures" /t REG_EXPAND_SZ /d "$saved" /f; rm -rf "$pictures"; cleanup' EXIT
registry add "$folders" /v "My Pictures" /t REG_EXPAND_SZ /d "C:\\tmp\\$(basename "$pictures")" /f ||
    abort "the Pictures folder could not be moved"

start_display

start "$work/tegelzet" TEGELZET
check_icon "$root/desktop/icons/tegelzet.txt"
await 60 "the menu" "120 108 0000AA" || abort "no menu"
await_frame 30 "the menu over the title screen" "$work/ref/tegelzet-menu.png" || fail "TEGELZET's menu"
# The screenshot: video memory as replay's shot has it, without the cursor.
xdotool key ctrl+F5
for _ in $(seq 100); do
    [ -n "$(ls "$pictures")" ] && [ "$(xdotool getwindowname "$window")" = "TEGELZET - $(ls "$pictures")" ] && break
    sleep 0.1
done
shots=$(ls "$pictures")
if [ "$(echo "$shots" | grep -c '^tegelzet-.*\.png$')" != 1 ]; then
    fail "Ctrl+F5 left \"$shots\" in the Pictures folder, expected one tegelzet-*.png"
else
    $python - "$pictures/$shots" "$work/ref/tegelzet-memory.png" <<'PY' || fail "the screenshot is not the screen"
import sys
from PIL import Image, ImageChops
shot, memory = (Image.open(f) for f in sys.argv[1:3])
if shot.mode != "P" or shot.size != (640, 480):
    print("  the screenshot is %s %dx%d, expected an indexed 640x480 picture" % (shot.mode, *shot.size))
    sys.exit(1)
box = ImageChops.difference(shot.convert("RGB"), memory.convert("RGB")).getbbox()
if box:
    print("  the screenshot differs from replay's shot within %s" % (box,))
sys.exit(1 if box else 0)
PY
fi
choose 135 135
await 20 "the empty directory's texts" "120 108 000000" || abort "VIEW"
click 3 300 300
await 20 "the menu again" "120 108 0000AA" || abort "the right button did not end VIEW"
choose 200 205
expect_exit 60 EXIT 0

start "$work/rastrum" RASTRUM "Z:$work/run"
check_icon "$root/desktop/icons/rastrum.txt"
await 60 "the prompt" "114 386 00AA00" "232 386 00AA00" || abort "no prompt"
click 1 320 240
await 20 "the end of the prompt" "114 386 555555" "232 386 555555" "420 386 555555" ||
    abort "the click did not end the prompt"
await_cursor 10 320 310 || abort "the cursor was not placed on the title screen"
await_frame 30 "the title screen" "$work/ref/rastrum-title.png" || fail "RASTRUM's title screen"
click 1 525 315
await 20 "the menu" "106 108 0000AA" "161 130 AAAAAA" || abort "START"
await_frame 30 "the menu" "$work/ref/rastrum-menu.png" || fail "RASTRUM's menu"
finish 60
echo "Windows window: all checks passed"
