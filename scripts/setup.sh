#!/usr/bin/env bash
# Installs the Debian packages the project needs (with sudo where not root):
#   bash scripts/setup.sh            everything: the programs, the tests and the benchmarks
#   bash scripts/setup.sh programs   only what building and running the programs needs
#   bash scripts/setup.sh page       what building and serving the web page needs (scripts/web.sh)
#   bash scripts/setup.sh windows    what building and testing the Windows version needs (scripts/windows.sh)
set -euo pipefail
# Building and running tegelzet, rastrum and ktpico and the image loader; a screenshot goes to the
# user's pictures directory.
programs=(g++ cmake ninja-build pkg-config libsdl2-dev zlib1g-dev libgdk-pixbuf-2.0-dev xdg-user-dirs)
# The tests, the benchmarks and the web page: the test frameworks, a real window under Xvfb with a
# small window manager, worked by xdotool and read through the X library, outside readers of our files
# (libpng, the reference our PNG reader and writer are held to),
# the desktop's own tools that check an install, GdkPixbuf from Python, the package's builders and
# checker, the compiler and browser of the page, the fuzzers' compiler, the formatter of the format
# check, and the modules and libraries Debian's own Node loads (the browser tests run once under it;
# see debian-node.sh).
checks=(libgtest-dev libgmock-dev libbenchmark-dev libpng-dev xvfb xdotool x11-apps imagemagick icoutils python3-pil
        evilwm x11-utils python3-xlib
        desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl man-db mandoc
        python3-gi gir1.2-gdkpixbuf-2.0 dpkg-dev lintian
        emscripten chromium clang libclang-rt-14-dev clang-format-14
        node-acorn node-cjs-module-lexer node-undici libbrotli1 libc-ares2 libicu72 libnghttp2-14 libuv1)
# Without their recommends, which for Wine are a desktop's worth of packages.
options=()
case "${1:-all}" in
  # The cross compiler, Wine to run what it makes, zlib for it, the installer's compiler, dpkg-source
  # and GoogleTest's sources for the libraries built from source, zip, and a display for the window test.
  windows)
    packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 libz-mingw-w64-dev nsis dpkg-dev
              googletest zip xvfb)
    options=(--no-install-recommends)
    ;;
  programs) packages=("${programs[@]}") ;;
  # The page: the native build that makes its samples and icons, Emscripten, and Python's web server.
  page) packages=("${programs[@]}" emscripten python3) ;;
  all)
    packages=("${programs[@]}" "${checks[@]}")
    # Node and npm for the browser tests, unless a Node of another origin is already there.
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
  *) echo "usage: bash scripts/setup.sh [programs|page|windows]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  # A package whose triggers are still to run (as while another install finishes) is installed too.
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q -E "install ok (installed|triggers-(pending|awaited))" ||
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
fi
