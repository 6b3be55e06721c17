#!/usr/bin/env bash
# The window host's processor use while a program polls with no input: 10 seconds under Xvfb, read from
# /proc/PID/stat (user + system time of all the process's threads). Target: at most 1% of one core.
# Usage: window_idle_cpu.sh BUILD_DIR [PROGRAM] — PROGRAM defaults to the demo (build/tools/ktp_demo);
# tegelzet or rastrum measure those programs waiting on their first screen.
set -u
build=${1:?usage: window_idle_cpu.sh BUILD_DIR [PROGRAM]}
case ${2:-demo} in
    demo) program=$build/tools/ktp_demo ;;
    tegelzet) program=$build/tegelzet/tegelzet ;;
    rastrum) program=$build/rastrum/rastrum ;;
    *) program=$2 ;;
esac
seconds=10
settle=3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program not built"; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

(cd "$work" && exec "$program") >/dev/null 2>&1 &
program_pid=$!
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# Scheduler run time in nanoseconds, summed over the threads: finer than the clock ticks.
runtime() { cat /proc/"$program_pid"/task/*/schedstat | awk "{s += \$1} END {printf \"%.0f\", s}"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
r0=$(runtime)
sleep "$seconds"
t1=$(ticks)
r1=$(runtime)

percent=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
precise=$(awk -v r=$((r1 - r0)) -v s="$seconds" 'BEGIN {printf "%.2f", r / 1e7 / s}')
echo "$(basename "$program") idle for ${seconds} s: ${percent}% of one core from /proc/PID/stat" \
     "(${precise}% from the scheduler's run time); target <= 1%"
awk -v p="$percent" 'BEGIN {exit !(p <= 1.0)}'
