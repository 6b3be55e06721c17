#!/usr/bin/env bash
# The window programs started from a console (cmd /c in a terminal): they have no console of their own,
# so what they write reaches the one of the program that started them. --version and --help answer
# there with exit code 0, a usage error is written there with exit code 2.
#   bash console.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: console.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v script >/dev/null 2>&1 || { echo "script (util-linux) is not installed: skipped"; exit 77; }
export WINEPREFIX=$build/wine DISPLAY=
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $build/CMakeCache.txt"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# console PROGRAM ARGUMENT [HOW]: the console's text (its terminal's escapes taken out) in $work/text,
# the exit code in $code. HOW "start /wait" starts it as a window program apart from cmd, so that it
# finds cmd's console only by attaching to it.
console() {
    local exe
    exe=$(printf 'Z:%s' "$build/$1/$1.exe" | tr / '\\')
    script -qec "bash '$root/scripts/wine-run.sh' cmd /c '${3:+$3 }$exe $2'" /dev/null </dev/null >"$work/raw"
    code=$?
    /usr/bin/python3 - "$work/raw" >"$work/text" <<'PY'
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
# The console draws a run of blanks as a cursor move right.
text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text)
sys.stdout.write(text.replace("\r", ""))
PY
}

# PROGRAM;ARGUMENT;FIRST LINE;EXIT CODE[;HOW]
cases=(
    "tegelzet;--version;tegelzet $version;0"
    "rastrum;--version;rastrum $version;0"
    "tegelzet;--help;Usage: tegelzet [OPTION]... [DIRECTORY | FILE];0"
    "rastrum;--help;Usage: rastrum [OPTION]... [DIRECTORY | FILE];0"
    "tegelzet;--bogus;tegelzet: unknown option --bogus (see --help);2"
    "rastrum;--scale;rastrum: --scale needs a number (see --help);2"
    "tegelzet;--version;tegelzet $version;0;start /wait"
    "rastrum;--bogus;rastrum: unknown option --bogus (see --help);2;start /wait"
)
for c in "${cases[@]}"; do
    IFS=';' read -r program argument line expected how <<<"$c"
    console "$program" "$argument" "$how"
    first=$(head -1 "$work/text")
    if [ "$first" != "$line" ]; then
        echo "FAIL: ${how:+$how }$program $argument wrote \"$first\" first, expected \"$line\""
        failures=$((failures + 1))
    fi
    if [ "$code" != "$expected" ]; then
        echo "FAIL: ${how:+$how }$program $argument ended with $code, expected $expected"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || exit 1
echo "console: every answer on the console that started the program"
