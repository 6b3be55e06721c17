#!/usr/bin/env bash
# A window program started with no console and no streams, as from Explorer or the Start menu, shows a
# usage error in a message box until it is closed (test_windows_box, windows/message_box_test.cpp). A
# box needs a display: the test runs in a fresh Wine prefix of its own on Xvfb.
#   bash message_box.sh BUILD_DIR
build=${1:?usage: message_box.sh BUILD_DIR}
source "$(dirname "$0")/../window/session.bash"
source "$(dirname "$0")/fresh_prefix.bash"
fresh_prefix "$work"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
start_display
waiting "Wine's first start in the new prefix"
start_prefix
waiting "the message box test"
wine "$build/tests/test_windows_box.exe" || fail "the message box test failed"
verdict "message box"
