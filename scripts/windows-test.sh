#!/usr/bin/env bash
# The Windows build's tests under Wine (scripts/windows.sh --test runs this after the build): in the
# build's own Wine prefix (build/windows/wine), with one Wine server for the whole run; arguments go
# to ctest (bash scripts/windows-test.sh -R KtpicoWindows). The tests'
# temporary directories are C:\tmp, so that the programs show the same directory names as on Linux.
# Tests that need Linux's own tools are left out; tests/windows_excluded.txt names each, with why.
# Every test keeps its files and shots (KTP_KEEP_TEST_FILES), the Linux ci build runs the same tests
# keeping theirs, and the two must be byte for byte the same (tests/support/compare_kept_builds.sh;
# tests/windows_kept_files.txt names the few compared another way, with why).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The Linux side of the comparison: the ci build, brought up to date (nothing to do after .ci/run's
# own build of it).
if [ ! -f build/ci/CMakeCache.txt ]; then
  echo "windows-test.sh: the Windows tests' files are compared with the Linux ci build's, and there is" \
    "none: build it first (cmake --preset ci && cmake --build --preset ci)" >&2
  exit 1
fi
export WINEPREFIX=$root/build/windows/wine
source scripts/wine-env.sh
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --build --preset ci -j "$jobs" >/dev/null
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY= wineboot --init >/dev/null 2>&1
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX/drive_c/tmp"
DISPLAY= wine reg add 'HKCU\Environment' /v TEMP /d 'C:\tmp' /f >/dev/null 2>&1
DISPLAY= wine reg add 'HKCU\Environment' /v TMP /d 'C:\tmp' /f >/dev/null 2>&1
excluded=$(awk '!/^[[:space:]]*(#|$)/ {print $1}' tests/windows_excluded.txt | paste -sd '|')
kept=$root/build/windows/kept
rm -rf "$kept" "$kept-linux"
mkdir -p "$kept"
if ! KTP_KEEP_TEST_FILES="Z:$kept" DISPLAY= ctest --preset windows -j "$jobs" ${excluded:+-E "$excluded"} "$@" 2>&1 |
  tee "$kept.log"; then
  # Now and then under load (seen once in about fifteen runs) Wine ends a test's program as it starts,
  # before it writes a line: the test fails in hundredths of a second, which no test that ran can. Only
  # when every failure is of that kind are those tests run once more, named here; a test that fails
  # again, or any other failure, fails the run.
  slow=$(sed -n -E 's/.*\*\*\*(Failed|Exception|Timeout).* ([0-9]+\.[0-9]+) sec$/\2/p' "$kept.log" |
    awk '$1 >= 0.1' | wc -l)
  unstarted=$(sed -n -E 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*Failed +0\.0[0-9] sec$/\1/p' "$kept.log")
  if [ "$slow" -gt 0 ] || [ -z "$unstarted" ]; then
    exit 1
  fi
  echo "windows-test.sh: ended by Wine as they started, run once more: $(echo $unstarted)"
  KTP_KEEP_TEST_FILES="Z:$kept" DISPLAY= ctest --preset windows --rerun-failed --output-on-failure
fi
if [ $# -gt 0 ]; then
  echo "windows-test.sh: only some tests were asked for ($*): their files are not compared with the Linux build's"
  exit 0
fi
# What a skipped test left is not compared: "  193 - Suite.Name (Skipped)".
sed -n -E 's/^[[:space:]]*[0-9]+ - ([^ ]+) .*\(Skipped\)$/\1/p' "$kept.log" > "$kept.not-run"

# The same tests on Linux, by their suites (a kept directory's first word), keeping their files.
suites=$(ls "$kept" | sed 's/\..*//' | sort -u | paste -sd '|')
if ! KTP_KEEP_TEST_FILES="$kept-linux" ctest --preset ci -j "$jobs" -R "^($suites)[./]" -E '^window\.' \
  > "$kept-linux.log" 2>&1; then
  tail -n 30 "$kept-linux.log" >&2
  echo "windows-test.sh: the Linux build's run of the same tests failed ($kept-linux.log)" >&2
  exit 1
fi
bash tests/support/compare_kept_builds.sh "$kept-linux" "$kept" "$root/build/ci/tests/shot_colours" "$kept.not-run"
# Compared alike: the copies (some hundred megabytes) go; a difference keeps them to look at.
rm -rf "$kept" "$kept-linux"
