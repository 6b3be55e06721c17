#!/usr/bin/env bash
# Where no sound device opens, each tone shows in the window title for as long as it sounds: VIEW in a
# directory without image files sounds 600 Hz, then 500 Hz, and the title says so, then names only the
# program again. The start says nothing on standard error, though the sound libraries find nothing.
# Usage: tone_title.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool or import is missing.
build=${1:?usage: tone_title.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

# No such audio driver, and no session of the desktop's own.
export SDL_AUDIODRIVER=none-such
unset XDG_RUNTIME_DIR
start "$build/tegelzet/tegelzet" TEGELZET
await 20 "the menu" "120 108 0000AA" || abort "no menu"

titles() { while kill -0 "$program_pid" 2>/dev/null; do xdotool getwindowname "$window"; sleep 0.02; done; }
titles >"$work/titles" 2>/dev/null &
titles_pid=$!
choose 135 135
await 20 "the empty directory's texts" "120 108 000000" || abort "VIEW"
# The titles in the order they were seen, each once; watched until the program's name alone is back
# after both tones, or until the time runs out.
want="TEGELZET|TEGELZET - tone 600 Hz|TEGELZET - tone 500 Hz|TEGELZET|"
end=$((SECONDS + 10))
until [ "$(uniq "$work/titles" | tr '\n' '|')" = "$want" ] || [ $SECONDS -ge $end ]; do sleep 0.1; done
kill "$titles_pid"
wait "$titles_pid" 2>/dev/null
seen=$(uniq "$work/titles" | tr '\n' '|')
[ "$seen" = "$want" ] || fail "the titles were: $seen"

click 3 300 300
await 20 "the menu again" "120 108 0000AA" || abort "the right button did not end VIEW"
finish 60
echo "tone title: all checks passed"
