#!/usr/bin/env bash
# Runs the suite of a built preset keeping every file and shot its tests make, and compares them with
# an earlier such run: a change that should alter no behaviour must leave them byte for byte the same.
#   bash tests/support/compare_kept_files.sh PRESET DIR [EARLIER_DIR]
# Without EARLIER_DIR it only records. The interrupted-batch test stops at a random moment, so its files
# differ from run to run and are left out.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=$1 dir=$2 earlier=${3:-}
rm -rf "$dir"
KTP_KEEP_TEST_FILES=$dir ctest --preset "$preset" -j "$(nproc)" -E '^window\.' >/dev/null
find "$dir" -depth -name "*AnInterruptedBatch*" -exec rm -rf {} +
echo "kept $(find "$dir" -type f -name '*.png' | wc -l) shots and $(find "$dir" -type f ! -name '*.png' | wc -l) other files of $(ls "$dir" | wc -l) tests"
[ -n "$earlier" ] || exit 0
if diff -r -q "$earlier" "$dir"; then
  echo "identical to $earlier"
else
  echo "differs from $earlier" >&2
  exit 1
fi
