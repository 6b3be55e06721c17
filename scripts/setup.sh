#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need (with sudo where not root).
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xdotool x11-apps imagemagick icoutils python3-pil
          evilwm x11-utils python3-xlib xdg-user-dirs emscripten chromium clang libclang-rt-14-dev)
# Node and npm for the browser tests, unless a Node of another origin is already there.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
