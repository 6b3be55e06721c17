#!/usr/bin/env bash
# Ctrl+F5 belongs to the host: it writes the screen as an indexed PNG of 640 x 480 in the screen's
# colours into the user's pictures directory, a second one beside the first without replacing it, and
# the title shows the file's name meanwhile; without a pictures directory the file goes into the home.
# Usage: screenshot.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool or import is missing.
build=${1:?usage: screenshot.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"
command -v xdg-user-dir >/dev/null 2>&1 || { echo "xdg-user-dir is not installed: skipped"; exit 77; }

export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config" "$HOME/Plaatjes"
echo 'XDG_PICTURES_DIR="$HOME/Plaatjes"' >"$HOME/.config/user-dirs.dirs"

start "$build/tegelzet/tegelzet" TEGELZET
await 20 "the menu" "120 108 0000AA" || abort "no menu"

# shot_taken COUNT: polls until the pictures directory holds COUNT files and the title names the last.
shot_taken() {
    local end=$((SECONDS + 10)) newest
    while :; do
        newest=$(ls -t "$HOME/Plaatjes" | head -1)
        if [ "$(ls "$HOME/Plaatjes" | wc -l)" = "$1" ] &&
            [ "$(xdotool getwindowname "$window")" = "TEGELZET - $newest" ]; then
            return 0
        fi
        [ $SECONDS -ge $end ] && return 1
        sleep 0.05
    done
}
xdotool key ctrl+F5
shot_taken 1 || abort "no screenshot named in the title: $(ls -A "$HOME/Plaatjes") $(xdotool getwindowname "$window")"
xdotool key ctrl+F5
shot_taken 2 || fail "no second screenshot beside the first: $(ls -A "$HOME/Plaatjes")"

# Each: indexed, 640 x 480, the screen's colours; the menu's blue title bar and the desktop's black.
for file in "$HOME"/Plaatjes/*; do
    $python - "$file" "${ega[@]}" <<'PY' || fail "$(basename "$file")"
import sys
from PIL import Image
image = Image.open(sys.argv[1])
want = sys.argv[2:]
if image.mode != "P" or image.size != (640, 480):
    print("  %s is %s %dx%d, expected an indexed 640x480 picture" % (sys.argv[1], image.mode, *image.size))
    sys.exit(1)
palette = image.getpalette()[:48]
got = ["%02X%02X%02X" % tuple(palette[3 * i:3 * i + 3]) for i in range(16)]
if got != want:
    print("  palette %s" % got)
    sys.exit(1)
if image.getpixel((120, 108)) != 1:
    print("  pixel 120,108 is index %d, expected 1" % image.getpixel((120, 108)))
    sys.exit(1)
PY
done
# The title names the program alone again after a while.
end=$((SECONDS + 10))
until [ "$(xdotool getwindowname "$window")" = TEGELZET ]; do
    [ $SECONDS -ge $end ] && { fail "the title still says $(xdotool getwindowname "$window")"; break; }
    sleep 0.2
done

# Without a pictures directory: the home directory.
rm -rf "$HOME/Plaatjes"
xdotool key ctrl+F5
end=$((SECONDS + 10))
until ls "$HOME"/tegelzet-*.png >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && { fail "no screenshot in the home directory: $(ls -A "$HOME")"; break; }
    sleep 0.1
done
[ -z "$(ls -A "$HOME" | grep -v -e '^\.config$' -e '^tegelzet-.*\.png$')" ] || fail "left in the home: $(ls -A "$HOME")"

finish 60
echo "screenshot: all checks passed"
