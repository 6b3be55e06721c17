#!/usr/bin/env bash
# A file on the command line, as a file manager's "open with" gives it, starts the program in the
# directory that holds the file, with a relative path and an absolute one alike; a name the programs
# would not list starts it there all the same, after one line on standard error.
# Usage: open_file.sh BUILD_DIR. Exit 77 (skipped) when Xvfb, xdotool or import is missing.
build=${1:?usage: open_file.sh BUILD_DIR}
source "$(dirname "$0")/session.bash"

mkdir -p "$work/pictures/deeper"
: >"$work/pictures/SUN.KTP"
: >"$work/pictures/deeper/My Icon.ico"
# check PROGRAM TITLE ARGUMENT DIRECTORY WARNS: the running program's directory and its standard error.
check() {
    start "$build/$1/$1" "$2" "$3"
    local cwd
    cwd=$(readlink "/proc/$program_pid/cwd")
    [ "$cwd" = "$4" ] || fail "$1 $3 started in $cwd, expected $4"
    local lines
    lines=$(grep -c -- '--dos-names' "$work/err")
    [ "$lines" = "$5" ] || fail "$1 $3 said: $(cat "$work/err")"
    stop_program
}
check tegelzet TEGELZET "$work/pictures/SUN.KTP" "$work/pictures" 0
check rastrum RASTRUM "$work/pictures/deeper/My Icon.ico" "$work/pictures/deeper" 1
start_dir=$work/pictures
check tegelzet TEGELZET "deeper/My Icon.ico" "$work/pictures/deeper" 1
check rastrum RASTRUM "SUN.KTP" "$work/pictures" 0

[ "$failures" = 0 ] || exit 1
echo "open file: each program started in its file's directory"
