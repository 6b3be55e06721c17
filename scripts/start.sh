#!/usr/bin/env bash
# Sets up, builds and starts a program in a window, in the directory of the bundled sample pictures:
# TEGELZET by default, RASTRUM with `bash scripts/start.sh rastrum`. Only the programs and the samples
# are built; the tests and benchmarks are the test command's (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-tegelzet}
case "$program" in
  tegelzet|rastrum) ;;
  *) echo "usage: bash scripts/start.sh [tegelzet|rastrum]" >&2; exit 2 ;;
esac
bash scripts/setup.sh programs
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target tegelzet rastrum samples
cd build/release/samples
exec "../$program/$program"
