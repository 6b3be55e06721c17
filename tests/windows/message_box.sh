#!/usr/bin/env bash
# A window program started with no console and no streams, as from Explorer or the Start menu, shows a
# usage error in a message box until it is closed (test_windows_box, windows/message_box_test.cpp). A
# box needs a display: the test runs in a fresh Wine prefix of its own on Xvfb.
#   bash message_box.sh BUILD_DIR
build=${1:?usage: message_box.sh BUILD_DIR}
source "$(dirname "$0")/../window/session.bash"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
# The display first: the prefix's desktop, made by its first program, serves the display it was made on.
start_display
wineserver -p
waiting "Wine's first start in the new prefix"
wineboot --init >/dev/null 2>&1
waiting "the message box test"
wine "$build/tests/test_windows_box.exe" || fail "the message box test failed"
verdict "message box"
