#!/usr/bin/env bash
# A .ktp opened through its association starts TEGELZET in that file's folder: a silent install into a
# fresh prefix of its own, then Wine's shell (`start`, ShellExecuteEx) opens a .ktp in a folder whose
# name has a space, by the command the installer registered; VIEW then shows that file as the first
# tile, and EXIT ends the program with 0.
# Windows' shell reads the file types of HKCU\Software\Classes merged over the machine's; Wine's reads
# only the machine's (HKLM\Software\Classes), so the user's classes are copied there first, as the merge
# would show them. The command, its quoting and the %1 in it are the installer's own.
#   bash open_ktp.sh BUILD_DIR
build=${1:?usage: open_ktp.sh BUILD_DIR}
setup=$(ls "$build"/ktp-icons-*-setup.exe 2>/dev/null | head -1)
[ -n "$setup" ] || { echo "no installer built (scripts/windows.sh makes it)"; exit 77; }
source "$(dirname "$0")/../window/session.bash"
source "$(dirname "$0")/fresh_prefix.bash"
fresh_prefix "$work"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
start_display
start_prefix
wine "$setup" /S || abort "the silent install failed"

# The user's classes where Wine's shell reads them.
wine reg export 'HKCU\Software\Classes' 'C:\classes.reg' /y >/dev/null 2>&1 || abort "no user classes to export"
iconv -f UTF-16LE -t UTF-8 "$WINEPREFIX/drive_c/classes.reg" | sed -e '1s/^\xEF\xBB\xBF//' \
    -e 's/^\[HKEY_CURRENT_USER\\Software\\Classes/[HKEY_LOCAL_MACHINE\\Software\\Classes/' >"$work/machine.reg"
grep -q '^\[HKEY_LOCAL_MACHINE\\Software\\Classes\\\.ktp\]' "$work/machine.reg" || abort "the install registered no .ktp"
wine reg import "Z:$work/machine.reg" >/dev/null 2>&1 || abort "the classes could not be copied"
[ -n "$(wine reg query 'HKCR\.ktp' 2>/dev/null)" ] || abort "the shell does not see .ktp after the copy"

pictures="$WINEPREFIX/drive_c/My Pictures"
mkdir -p "$pictures"
cp "$build/samples/APPEL.KTP" "$pictures/" || abort "no APPEL.KTP in $build/samples"
wine "$build/ktpico/ktpico.exe" show "Z:$pictures/APPEL.KTP" | tr -d '\r' >"$work/grid" ||
    abort "ktpico show failed"
mapfile -t tile < <(grid_probes 4 4 "$work/grid")

# Started from elsewhere ($work/run, empty), as a double click in Explorer would: through the shell,
# which waits for TEGELZET and gives its exit code.
printf '#!/usr/bin/env bash\nexec wine start /wait %q\n' 'C:\My Pictures\APPEL.KTP' >"$work/open"
chmod +x "$work/open"
start "$work/open" TEGELZET
await 60 "the menu" "120 108 0000AA" || abort "no menu"
choose 135 135
await 20 "APPEL.KTP as the first tile" "${tile[@]}" || abort "VIEW did not show the file's folder"
click 3 300 300
await 20 "the menu again" "120 108 0000AA" || abort "the right button did not end VIEW"
finish 60
echo "open .ktp: TEGELZET started in the file's folder"
