#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian:
#   bash scripts/package.sh                      a release build in build/package (JOBS=N jobs), the .deb
#                                                in build/package/deb
#   bash scripts/package.sh BUILD_DIR [OUT_DIR]  the package of a build that exists already
# The last line of output is the package's path; lintian's errors fail the run, its warnings are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
  build=build/package
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKTP_TESTS=OFF -DKTP_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
fi
out=${2:-$build/deb}
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/*.deb)
if command -v lintian >/dev/null 2>&1; then
  # As root lintian adds a warning of its own, which is no finding of the package.
  status=0
  report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$report" >&2 || true
  [ "$status" = 0 ] || { echo "lintian: errors in $deb" >&2; exit 1; }
else
  echo "lintian is not installed: the package is not checked" >&2
fi
echo "$deb"
