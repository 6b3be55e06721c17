#!/usr/bin/env bash
# The Windows build, made on Debian 12: the cross compiler, Wine, zlib and NSIS from Debian; SDL2 and
# libpng from Debian's own source packages and GoogleTest from Debian's googletest sources, each built
# with the cross compiler once (build/windows-deps caches them); then the programs with the windows
# preset (build/windows).
#   bash scripts/windows.sh           build
#   bash scripts/windows.sh --test    build, then run the tests under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
for arg in "$@"; do
  case "$arg" in
    --test) test=1 ;;
    *) echo "usage: bash scripts/windows.sh [--test]" >&2; exit 2 ;;
  esac
done
root=$PWD
deps=$root/build/windows-deps
prefix=$deps/prefix
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
mingw=x86_64-w64-mingw32
started=$SECONDS
say() { echo "windows.sh: $* ($((SECONDS - started)) s)"; }

# The tools, from Debian: setup.sh keeps the list.
bash scripts/setup.sh windows

# Debian's source packages through an apt configuration of this build's own: the machine's own
# archives as deb-src lines, with lists kept here. The system's sources and lists stay as they are.
apt_dir=$deps/apt
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
source_lines() {
  # One-line sources: each "deb" line again as "deb-src".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f"
  done
  # deb822 sources: each stanza of type deb, as one deb-src line per archive and suite.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
            print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " uri[u] " " suite[s] " " comps
        types = ""; comps = ""; signed = ""; enabled = ""; nu = 0; ns = 0
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "Types") types = $0
        else if (key == "URIs") nu = split($0, uri, " ")
        else if (key == "Suites") ns = split($0, suite, " ")
        else if (key == "Components") comps = $0
        else if (key == "Signed-By") signed = $0
        else if (key == "Enabled") enabled = $0
      }
      END { flush() }' "$f"
  done
}
fetch_source() { # PACKAGE: unpacked under $deps/src, once
  local package=$1
  local found
  found=$(find "$deps/src" -maxdepth 1 -type d -name "$package-*" 2>/dev/null | head -1)
  if [ -n "$found" ]; then
    echo "$found"
    return
  fi
  if [ ! -s "$apt_dir/lists.done" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    source_lines | grep -v -E 'nodesource|cloud\.google' > "$apt_dir/sources.list" || true
    if [ ! -s "$apt_dir/sources.list" ]; then
      echo "windows.sh: no Debian archive in /etc/apt to take sources from" >&2
      exit 1
    fi
    apt-get "${apt_options[@]}" -qq update >&2
    date > "$apt_dir/lists.done"
  fi
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get "${apt_options[@]}" -qq source "$package" >&2)
  find "$deps/src" -maxdepth 1 -type d -name "$package-*" | head -1
}

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" -DKTP_WINDOWS_DEPS="$prefix"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)
mkdir -p "$prefix"

if [ ! -f "$prefix/lib/libSDL2.dll.a" ]; then
  say "building SDL2"
  sdl=$(fetch_source libsdl2)
  cmake -S "$sdl" -B "$deps/build-sdl2" "${cross[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON >/dev/null
  cmake --build "$deps/build-sdl2" -j "$jobs" >/dev/null
  cmake --install "$deps/build-sdl2" >/dev/null
fi
if [ ! -f "$prefix/lib/libpng16.a" ]; then
  say "building libpng (the tests' reference reader)"
  png=$(fetch_source libpng1.6)
  cmake -S "$png" -B "$deps/build-png" "${cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="/usr/$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$mingw/include" \
    >/dev/null
  cmake --build "$deps/build-png" -j "$jobs" >/dev/null
  cmake --install "$deps/build-png" >/dev/null
fi
if [ ! -f "$prefix/lib/libgmock.a" ]; then
  say "building GoogleTest"
  cmake -S /usr/src/googletest -B "$deps/build-gtest" "${cross[@]}" -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$deps/build-gtest" -j "$jobs" >/dev/null
  cmake --install "$deps/build-gtest" >/dev/null
fi

say "building the programs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
say "built"

# The zip: the three programs, SDL2.dll, the samples, and the README and LICENSE as text files a
# Windows user's editor opens (CRLF line ends). Made afresh, from the files just built.
build=$root/build/windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$build/zip/ktp-icons-$version
rm -rf "$build/zip"
mkdir -p "$stage/samples"
cp "$build/tegelzet/tegelzet.exe" "$build/rastrum/rastrum.exe" "$build/ktpico/ktpico.exe" "$prefix/bin/SDL2.dll" \
  "$stage/"
cp "$build/samples/"*.KTP "$build/samples/"*.ICO "$stage/samples/"
sed 's/\r*$/\r/' README.md > "$stage/README.txt"
sed 's/\r*$/\r/' LICENSE > "$stage/LICENSE.txt"
rm -f "$build/ktp-icons-$version-win64.zip"
(cd "$build/zip" && zip -q -r -X "$build/ktp-icons-$version-win64.zip" "ktp-icons-$version")
say "wrote build/windows/ktp-icons-$version-win64.zip"
# The installer, from the same files.
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/ktp-icons-$version-setup.exe" \
  desktop/windows/installer.nsi
say "wrote build/windows/ktp-icons-$version-setup.exe"
[ "$test" = 1 ] || exit 0
bash scripts/windows-test.sh
say "tested"
