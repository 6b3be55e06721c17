#!/usr/bin/env bash
# Without a display the window host counts the mouse driver as absent: the program gives its own
# message and exit code 1, and the host adds one line on standard error saying why.
# Usage: no_display.sh BUILD_DIR
set -u
build=${1:?usage: no_display.sh BUILD_DIR}
demo=$build/tools/ktp_demo
[ -x "$demo" ] || { echo "FAIL: $demo not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$demo" >"$work/out" 2>"$work/err" </dev/null
status=$?
failures=0
[ "$status" = 1 ] || { echo "FAIL: exit code $status, expected 1"; failures=1; }
expected='>>>FOUT: Muis-driver niet gevonden. Terug naar DOS.'
[ "$(cat "$work/out")" = "$expected" ] || { echo "FAIL: standard output was: $(cat "$work/out")"; failures=1; }
lines=$(wc -l <"$work/err")
if [ "$lines" != 1 ] || ! grep -q "no display could be opened" "$work/err"; then
    echo "FAIL: standard error was: $(cat "$work/err")"
    failures=1
fi
[ "$failures" = 0 ] && echo "no display: program message, exit code 1, one line on standard error"
exit "$failures"
