#!/usr/bin/env bash
# The installed menu entries pass the desktop's own validator and start what was installed with
# them, under an icon that was installed with them; "open with" gives each program the file of its
# type, by its path.
#   bash tests/install/desktop_entries.sh BUILD_DIR
source "$(dirname "$0")/installed.bash"
require desktop-file-validate

declare -A opens=([tegelzet]=image/x-ktp [rastrum]=image/vnd.microsoft.icon)
for program in tegelzet rastrum; do
    entry=$prefix/share/applications/$program.desktop
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$entry: $report"
    [ -z "$report" ] || fail "$entry: $report"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [ "${exec_line%% *}" = "$program" ] || fail "$entry starts '$exec_line'"
    [ -x "$prefix/bin/${exec_line%% *}" ] || fail "$entry starts $exec_line, which was not installed"
    [ "$exec_line" = "$program %f" ] || fail "$entry starts '$exec_line', not the program with one file"
    grep -qx "MimeType=${opens[$program]};" "$entry" || fail "$entry does not open ${opens[$program]}"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$prefix/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "$entry names the icon '$icon', not installed"
done
finish "desktop entries"
