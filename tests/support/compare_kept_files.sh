#!/usr/bin/env bash
# Runs the suite of a built preset keeping every file and shot its tests make, and compares them with
# an earlier such run: a change that should alter no behaviour must leave them byte for byte the same.
#   bash tests/support/compare_kept_files.sh PRESET DIR [EARLIER_DIR]
# Without EARLIER_DIR it only records. Tests added since are not compared. The interrupted-batch test stops at a random moment, so its files
# differ from run to run and are left out.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=$1 dir=$2 earlier=${3:-}
rm -rf "$dir"
KTP_KEEP_TEST_FILES=$dir ctest --preset "$preset" -j "$(nproc)" -E '^window\.' >/dev/null
find "$dir" -depth -name "*AnInterruptedBatch*" -exec rm -rf {} +
echo "kept $(find "$dir" -type f -name '*.png' | wc -l) shots and $(find "$dir" -type f ! -name '*.png' | wc -l) other files of $(ls "$dir" | wc -l) tests"
[ -n "$earlier" ] || exit 0
# Tests added or removed since are named, not counted as differences; every test both runs have must
# have left the same files.
status=0 same=0
while IFS= read -r test; do
  if [ ! -d "$dir/$test" ]; then
    echo "not run now: $test"
  elif diff -r -q --no-dereference "$earlier/$test" "$dir/$test"; then
    same=$((same + 1))
  else
    status=1
  fi
done < <(cd "$earlier" && find . -mindepth 1 -maxdepth 2 -type d -name '*.*' | sed 's#^\./##' | sort)
echo "$same tests left the same files and shots as in $earlier"
[ "$status" -eq 0 ] || echo "differs from $earlier" >&2
exit "$status"
