#!/usr/bin/env bash
# The window host's processor use while a program polls with no input: 10 seconds under Xvfb, read from
# /proc/PID/stat (user + system time of all the process's threads). Target: at most 1% of one core.
# Usage: window_idle_cpu.sh BUILD_DIR [PROGRAM] — PROGRAM defaults to the demo (build/tools/ktp_demo);
# tegelzet or rastrum measure those programs waiting on their first screen (TEGELZET's menu, RASTRUM's
# animated title prompt, whose target is at most 2%); tegelzet-entry measures TEGELZET in the blinking
# text entry of its CHDIR dialog.
set -u
build=${1:?usage: window_idle_cpu.sh BUILD_DIR [PROGRAM]}
case ${2:-demo} in
    demo) program=$build/tools/ktp_demo ;;
    tegelzet) program=$build/tegelzet/tegelzet ;;
    tegelzet-entry) program=$build/tegelzet/tegelzet entry=1 ;;
    rastrum) program=$build/rastrum/rastrum ;;
    *) program=$2 ;;
esac
seconds=10
settle=3
entry=${entry:-}
[ -x "$program" ] || { echo "$program not built"; exit 1; }
program=$(realpath "$program")

source "$(dirname "$0")/xvfb_display.bash"

(cd "$work" && exec "$program") >/dev/null 2>&1 &
program_pid=$!
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early"; exit 1; }
if [ -n "$entry" ]; then
    # CHDIR at its home place, (135, 170) of the picture, shown twice over in the window.
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^TEGELZET$' | head -1)")"
    xdotool mousemove $((X + 2 * 135)) $((Y + 2 * 170)) click 1
    sleep "$settle"
fi

ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# Scheduler run time in nanoseconds, summed over the threads: finer than the clock ticks.
runtime() { cat /proc/"$program_pid"/task/*/schedstat | awk "{s += \$1} END {printf \"%.0f\", s}"; }
hz=$(getconf CLK_TCK)
target=1
[ "${2:-}" = rastrum ] && target=2
t0=$(ticks)
r0=$(runtime)
sleep "$seconds"
t1=$(ticks)
r1=$(runtime)

percent=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
precise=$(awk -v r=$((r1 - r0)) -v s="$seconds" 'BEGIN {printf "%.2f", r / 1e7 / s}')
echo "${2:-demo} idle for ${seconds} s: ${percent}% of one core from /proc/PID/stat" \
     "(${precise}% from the scheduler's run time); target <= $target%"
awk -v p="$percent" -v t="$target" 'BEGIN {exit !(p <= t)}'
