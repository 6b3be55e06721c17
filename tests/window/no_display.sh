#!/usr/bin/env bash
# Without a display the window host counts the mouse driver as absent: the program gives its own
# message and exit code 1, and the host adds a line on standard error saying why. That holds with no
# display named, with one named where nothing answers (where the graphics library would otherwise
# fall back to a window nobody sees), and with only the X11 driver allowed; the host's line is the only
# one on standard error.
# Usage: no_display.sh BUILD_DIR
set -u
build=${1:?usage: no_display.sh BUILD_DIR}
demo=$build/tools/ktp_demo
[ -x "$demo" ] || { echo "FAIL: $demo not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The desktop libraries SDL loads at run time leave blocks no leak check can trace to this code.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# A display number no server has: the first free one from 90 on.
absent=90
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done

failures=0
expected='>>>FOUT: Muis-driver niet gevonden. Terug naar DOS.'
# check NAME ENV...: the demo under those environment settings, ended by a timeout if it waits (and
# killed 5 s later if it does not end at that).
check() {
    local name=$1
    shift
    timeout -k 5 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$@" "$demo" \
        >"$work/out" 2>"$work/err" </dev/null
    local status=$?
    [ "$status" = 1 ] || { echo "FAIL ($name): exit code $status, expected 1"; failures=$((failures + 1)); }
    [ "$(cat "$work/out")" = "$expected" ] ||
        { echo "FAIL ($name): standard output was: $(cat "$work/out")"; failures=$((failures + 1)); }
    # The host's line alone: what the libraries say of their own search is kept from the terminal.
    if [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q "no display could be opened" "$work/err"; then
        echo "FAIL ($name): standard error was: $(cat "$work/err")"
        failures=$((failures + 1))
    fi
}
check "no display named"
check "nothing at DISPLAY :$absent" DISPLAY=:$absent
check "X11 only" SDL_VIDEODRIVER=x11

[ "$failures" = 0 ] && echo "no display: program message, exit code 1, the host's line on standard error"
exit "$failures"
