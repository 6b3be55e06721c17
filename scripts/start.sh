#!/usr/bin/env bash
# Sets up, builds and starts a program in a window, in the directory of the bundled sample pictures:
#   bash scripts/start.sh [tegelzet|rastrum]         TEGELZET by default, or RASTRUM
#   bash scripts/start.sh --build-only [BUILD_DIR]   the set-up and the build alone (into BUILD_DIR,
#                                                    default build/release; JOBS=N jobs)
# The release build is built whole, so that the README's install (cmake --install build/release) can
# follow it; the tests and benchmarks are the test command's (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
program=${1:-tegelzet}
case "$program" in
  tegelzet|rastrum) ;;
  --build-only) program='' build=${2:-$build} ;;
  *) echo "usage: bash scripts/start.sh [tegelzet|rastrum | --build-only [BUILD_DIR]]" >&2; exit 2 ;;
esac
bash scripts/setup.sh programs
cmake --preset release -B "$build"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
[ -n "$program" ] || exit 0
cd "$build/samples"
exec "../$program/$program"
