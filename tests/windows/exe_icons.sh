#!/usr/bin/env bash
# Each Windows program carries its own icon in its .exe, the one the build made from its picture, at
# 16, 32, 48 and 256 pixels: what Explorer, the Start menu and the taskbar show.
#   bash exe_icons.sh BUILD_DIR
set -euo pipefail
build=$1
command -v wrestool >/dev/null && command -v icotool >/dev/null || { echo "no icoutils"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for id in tegelzet rastrum; do
  mkdir "$work/$id"
  wrestool -x -t 14 -o "$work/$id" "$build/$id/$id.exe"
  icon=$(ls "$work/$id"/*.ico)
  sizes=$(icotool -l "$icon" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+).*/\1x\2/' | paste -sd ' ')
  if [ "$sizes" != "16x16 32x32 48x48 256x256" ]; then
    echo "$id.exe: icon sizes $sizes"
    status=1
  fi
  # The pictures the icon's entries hold are the build's icon of the program.
  icotool -x -o "$work/$id/from-exe" "$icon"
  icotool -x -o "$work/$id/built" "$build/hosts/window/icons/$id.ico"
  if ! diff -r -q "$work/$id/from-exe" "$work/$id/built"; then
    echo "$id.exe: its icon is not the program's"
    status=1
  fi
done
if cmp -s "$build/hosts/window/icons/tegelzet.ico" "$build/hosts/window/icons/rastrum.ico"; then
  echo "both programs carry one icon"
  status=1
fi
exit "$status"
