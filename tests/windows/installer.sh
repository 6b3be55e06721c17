#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix of its own: a silent install puts the files, the Start
# menu entries and the registry keys where they belong (.ktp files opened by TEGELZET with its icon,
# RASTRUM offered for icons, the entry in the installed apps); the silent uninstall leaves the prefix's
# files and registry as they were before. Then the PATH option, chosen by /PATH, on a table of Paths.
#   bash installer.sh BUILD_DIR
set -euo pipefail
build=$1
setup=$(ls "$build"/ktp-icons-*-setup.exe 2>/dev/null | head -1)
[ -n "$setup" ] || { echo "no installer built (scripts/windows.sh makes it)"; exit 77; }
work=$(mktemp -d)
source "$(dirname "$0")/fresh_prefix.bash"
fresh_prefix "$work"
export DISPLAY=
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
start_prefix
status=0
fail() { echo "$*"; status=1; }

# The prefix as a user would find it: its files (less Wine's own logs and caches) and HKCU.
snapshot() {
  # Temp is the system's to empty (the uninstaller runs from a copy there).
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | LC_ALL=C sort) > "$work/$1.files"
  wine regedit /E "C:\\$1.reg" HKEY_CURRENT_USER >/dev/null 2>&1
  iconv -f UTF-16LE -t UTF-8 "$WINEPREFIX/drive_c/$1.reg" | tr -d '\r' > "$work/$1.reg"
  rm -f "$WINEPREFIX/drive_c/$1.reg"
}
value() { # KEY VALUE: the value's data as reg query shows it, or nothing
  wine reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' | awk -v v="${2:-(Default)}" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}

snapshot before
wine "$setup" /S
home=$(dirname "$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v /Public/ | head -1)")
dir="$home/AppData/Local/Programs/KTP Icons"
for file in tegelzet.exe rastrum.exe ktpico.exe SDL2.dll README.txt LICENSE.txt uninstall.exe samples/APPEL.KTP \
            samples/APPEL.ICO; do
  [ -f "$dir/$file" ] || fail "not installed: $file"
done
menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
for link in TEGELZET.lnk RASTRUM.lnk; do
  [ -f "$menu/$link" ] || fail "no Start menu entry $link"
done
windir='C:\users\'"$(basename "$home")"'\AppData\Local\Programs\KTP Icons'
[ "$(value 'HKCU\Software\Classes\.ktp')" = "KTPIcons.ImageFile" ] || fail ".ktp is not TEGELZET's"
[ "$(value 'HKCU\Software\Classes\KTPIcons.ImageFile\shell\open\command')" = "\"$windir\\tegelzet.exe\" \"%1\"" ] ||
  fail "the .ktp command: $(value 'HKCU\Software\Classes\KTPIcons.ImageFile\shell\open\command')"
[ "$(value 'HKCU\Software\Classes\KTPIcons.ImageFile\DefaultIcon')" = "\"$windir\\tegelzet.exe\",0" ] ||
  fail ".ktp files do not carry TEGELZET's icon"
wine reg query 'HKCU\Software\Classes\.ico\OpenWithProgids' /v KTPIcons.Icon >/dev/null 2>&1 ||
  fail "RASTRUM is not offered for icons"
[ "$(value 'HKCU\Software\Classes\KTPIcons.Icon\shell\open\command')" = "\"$windir\\rastrum.exe\" \"%1\"" ] ||
  fail "the icon command: $(value 'HKCU\Software\Classes\KTPIcons.Icon\shell\open\command')"
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KTPIcons'
[ -n "$(value "$uninstall" DisplayName)" ] || fail "not in the list of installed apps"
[ "$(value "$uninstall" QuietUninstallString)" = "\"$windir\\uninstall.exe\" /S" ] || fail "no quiet uninstall"
[ -z "$(value 'HKCU\Environment' Path)" ] || fail "the PATH was changed without being asked"

# The uninstaller runs a copy of itself from the temporary folder and returns at once.
wine "$dir/uninstall.exe" /S
for _ in $(seq 60); do
  [ -e "$dir" ] || break
  sleep 0.5
done
# The copy may still be at work once the folder has gone: the prefix is compared until it is as before,
# for up to 10 s.
registry() { grep -v -E '^"(ShellState|Time|LastFile|ProductId)"|^\[Software\\\\Wine\\\\(Fonts|MSHTML)|DllOverrides' "$1"; }
for _ in $(seq 10); do
  sleep 1
  snapshot after
  cmp -s "$work/before.files" "$work/after.files" && cmp -s <(registry "$work/before.reg") <(registry "$work/after.reg") &&
    break
done
diff "$work/before.files" "$work/after.files" || fail "the uninstall left files or took some"
diff <(registry "$work/before.reg") <(registry "$work/after.reg") || fail "the uninstall left registry keys or took some"

# The PATH option, ticked on a silent install by /PATH: the install folder becomes the last entry of the
# user's Path, and the uninstall takes out exactly that entry, whatever else the Path holds (entries
# whose names begin with the folder's, a variable kept unexpanded, a second install over the first).
# BEFORE, empty for no Path value; INSTALLED, the Path the installs leave; INSTALLS, how many.
path_case() {
  local before=$1 installed=$2 installs=${3:-1}
  if [ -z "$before" ]; then
    wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
  else
    wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$before" /f >/dev/null 2>&1
  fi
  for _ in $(seq "$installs"); do wine "$setup" /S /PATH; done
  [ "$(value 'HKCU\Environment' Path)" = "$installed" ] ||
    fail "with the Path \"$before\" the install left \"$(value 'HKCU\Environment' Path)\", expected \"$installed\""
  wine "$dir/uninstall.exe" /S
  for _ in $(seq 60); do
    [ -e "$dir" ] || break
    sleep 0.5
  done
  [ ! -e "$dir" ] || fail "the uninstall after the PATH option left $dir"
  # The copy that uninstalls may still be at work once the folder has gone.
  local left
  for _ in $(seq 40); do
    left=$(value 'HKCU\Environment' Path) || true
    [ "$left" = "$before" ] && break
    sleep 0.5
  done
  [ "$left" = "$before" ] || fail "with the Path \"$before\" the uninstall left \"$left\""
}
path_case "" "$windir"
path_case 'C:\tools' "C:\\tools;$windir"
path_case 'C:\tools;%USERPROFILE%\bin' "C:\\tools;%USERPROFILE%\\bin;$windir"
path_case "C:\\tools;$windir Extra" "C:\\tools;$windir Extra;$windir"
path_case "$windir Extra;D:\\bin" "$windir Extra;D:\\bin;$windir"
path_case "$windir\\sub" "$windir\\sub;$windir"
path_case 'C:\tools' "C:\\tools;$windir;$windir" 2
exit "$status"
