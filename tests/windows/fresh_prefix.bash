# A fresh Wine prefix of a test's own, for the tests that install into one or show windows on a display
# of their own (sourced by them). Wine's own home is beside it, so that nothing of the machine's user is
# linked into the prefix or written.
#   fresh_prefix DIR   the prefix in DIR/prefix, its home in DIR/home
#   start_prefix       its server, for the whole test, and its first start (a display, where wanted,
#                      first: the prefix's desktop serves the display it was made on)

fresh_prefix() {
    export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_DATA_HOME=$1/home/.local/share
    mkdir -p "$HOME" "$WINEPREFIX"
}

start_prefix() {
    wineserver -p
    wineboot --init >/dev/null 2>&1
}
