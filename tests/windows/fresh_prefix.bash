# A fresh Wine prefix of a test's own, for the tests that install into one or show windows on a display
# of their own (sourced by them), set up as every run of Wine here is (scripts/wine-env.sh).
#   fresh_prefix DIR   the prefix in DIR/prefix, Wine's own home beside it
#   start_prefix       its server, for the whole test, and its first start (a display, where wanted,
#                      first: the prefix's desktop serves the display it was made on)

fresh_prefix() {
    export WINEPREFIX=$1/prefix
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
    mkdir -p "$WINEPREFIX"
}

start_prefix() {
    wineserver -p
    wineboot --init >/dev/null 2>&1
}
