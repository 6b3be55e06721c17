#!/usr/bin/env bash
# A window test whose program or tool never answers fails by its own deadline, well before the test
# runner's, naming what it waited for, and leaves nothing running: here the programs and ktpico are
# stand-ins that never answer and take no TERM, run under the real scripts with a deadline of 8 s.
# Usage: deadline.sh BUILD_DIR. Exit 77 (skipped) when the scripts' own tools are missing.
set -u
build=${1:?usage: deadline.sh BUILD_DIR}
here=$(dirname "$0")
for tool in Xvfb xdotool import evilwm; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
[ -f "$build/samples/HART.KTP" ] || { echo "FAIL: no HART.KTP in $build/samples"; exit 1; }
work=$(mktemp -d)
export STANDIN_PIDS=$work/pids
: >"$STANDIN_PIDS"
cleanup() {
    # Whatever a failed check leaves of the stand-ins is this test's to end.
    while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$STANDIN_PIDS"
    rm -rf "$work"
}
trap cleanup EXIT

# A build whose programs and ktpico never answer; the samples are the real ones.
fake=$work/build
mkdir -p "$fake/tegelzet" "$fake/rastrum" "$fake/ktpico"
cp -r "$build/samples" "$fake/samples"
for program in tegelzet/tegelzet rastrum/rastrum ktpico/ktpico; do
    printf '#!/bin/sh\necho $$ >>"$STANDIN_PIDS"\ntrap "" TERM INT\nwhile :; do sleep 1; done\n' >"$fake/$program"
    chmod +x "$fake/$program"
done

failures=0
# case SCRIPT WAITED_FOR: the script fails within 30 s, by its deadline, naming what it waited for.
case_of() {
    local started=$SECONDS status
    # This test's own bound, should the script have none.
    KTP_WINDOW_DEADLINE=8 timeout -k 5 60 bash "$here/$1" "$fake" >"$work/out" 2>&1
    status=$?
    local took=$((SECONDS - started))
    if [ "$status" = 77 ]; then
        echo "$1 skipped: $(tail -1 "$work/out")"
        return
    fi
    [ "$status" != 0 ] || { echo "FAIL ($1): passed with programs that never answer"; failures=$((failures + 1)); }
    [ "$took" -le 30 ] || { echo "FAIL ($1): took $took s"; failures=$((failures + 1)); }
    grep -qF "FAIL: the script ran past its deadline of 8 s, waiting for $2" "$work/out" ||
        { echo "FAIL ($1): said $(cat "$work/out")"; failures=$((failures + 1)); }
}
# The program opens no window: the script waits for it.
case_of tone_title.sh "the window named TEGELZET"
# ktpico never ends, a foreground command of the script: its line names it.
case_of stress.sh "the script's first steps"
grep -q "still running: .*ktpico/ktpico show" "$work/out" ||
    { echo "FAIL (stress.sh): the still running ktpico not named: $(cat "$work/out")"; failures=$((failures + 1)); }

# Nothing the scripts started runs on: each stand-in has ended (killed; it takes no TERM).
sleep 1
while read -r pid; do
    if ps -o stat= -p "$pid" 2>/dev/null | grep -qv '^Z'; then
        echo "FAIL: the stand-in $pid still runs: $(ps -o args= -p "$pid")"
        failures=$((failures + 1))
    fi
done <"$STANDIN_PIDS"
[ -s "$STANDIN_PIDS" ] || { echo "FAIL: no stand-in ever started"; failures=$((failures + 1)); }

[ "$failures" = 0 ] || exit 1
echo "deadline: $(wc -l <"$STANDIN_PIDS") stand-ins that never answered, each script failed by its deadline and left none"
