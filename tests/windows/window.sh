#!/usr/bin/env bash
# The Windows programs in a real window, under Wine on Xvfb, worked by xdotool as a user would:
# TEGELZET shows its menu over the title screen, answers VIEW and the right button, and ends through
# EXIT with 0; RASTRUM shows its prompt, answers the click that ends it and START, and ends likewise.
# Each window carries its program's own icon.
# The same probes as the Linux window tests (tests/window/session.bash).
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
start_display

start "$work/tegelzet" TEGELZET
check_icon "$root/desktop/icons/tegelzet.txt"
await 60 "the menu" "120 108 0000AA" || abort "no menu"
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
click 1 525 315
await 20 "the menu" "106 108 0000AA" "161 130 AAAAAA" || abort "START"
finish 60
echo "Windows window: all checks passed"
