#!/usr/bin/env bash
# Compares what two builds' runs of the same tests kept (KTP_KEEP_TEST_FILES): every file and shot the
# Windows build's tests left under Wine must be byte for byte what the Linux build's left.
#   bash tests/support/compare_kept_builds.sh LINUX_DIR WINDOWS_DIR SHOT_COLOURS [NOT_RUN]
# SHOT_COLOURS is the Linux build's tests/shot_colours; NOT_RUN a file naming, one a line, the tests the
# Windows run skipped, whose files are not compared. tests/windows_kept_files.txt names the tests that
# are compared another way, or not at all, each with why. Tests only one build ran are named, not
# compared. Exits 1 when a test differs.
set -euo pipefail
cd "$(dirname "$0")/../.."
linux=$1 windows=$2 colours=$3 not_run=${4:-/dev/null}
list=tests/windows_kept_files.txt

# A test's kept directory is the shallowest one that holds its runs' directories 0, 1, ...: the test's
# name, with a parameterised test's prefix and suffix ("Modes/KtpicoWrite.Name/Default").
tests_in() {
  (cd "$1" && find . -type d -name 0 | sed -e 's#^\./##' -e 's#/0$##' | LC_ALL=C sort |
    awk '{ keep = 1; p = $0
           while ((i = match(p, /\/[^\/]*$/)) > 0) { p = substr(p, 1, i - 1); if (p in seen) { keep = 0; break } }
           seen[$0] = 1; if (keep) print }')
}
way_of() { # TEST: how the list says to compare it, or nothing
  awk -v test="$1" '!/^[[:space:]]*(#|$)/ && test ~ $1 { print $2; exit }' "$list"
}
# The same files, the other files byte for byte and, unless only the files count, each shot with the
# same palette and the same number of pixels of each colour: what a listing in another order leaves
# the same.
same_in_any_order() { # TEST WAY
  local a=$linux/$1 b=$windows/$1 file status=0
  if ! diff <(cd "$a" && find . | LC_ALL=C sort) <(cd "$b" && find . | LC_ALL=C sort) >&2; then
    echo "other files under Wine: $1" >&2
    return 1
  fi
  while IFS= read -r file; do
    if [[ $file == *.png ]]; then
      [ "$2" = files ] && continue
      diff <("$colours" "$a/$file") <("$colours" "$b/$file") >&2 || { echo "other colours under Wine: $1/$file" >&2; status=1; }
    else
      cmp "$a/$file" "$b/$file" >&2 || status=1
    fi
  done < <(cd "$a" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
  return "$status"
}

status=0 same=0 reordered=0 apart=0
while IFS= read -r test; do
  grep -Fxq -- "$test" "$not_run" && continue
  if [ ! -d "$linux/$test" ]; then
    echo "not run on Linux: $test"
    continue
  fi
  way=$(way_of "$test")
  case "$way" in
    apart) apart=$((apart + 1)) ;;
    any-order | files)
      if same_in_any_order "$test" "$way"; then reordered=$((reordered + 1)); else echo "differs under Wine: $test" >&2; status=1; fi ;;
    "")
      if diff -r -q --no-dereference "$linux/$test" "$windows/$test" >&2; then
        same=$((same + 1))
      else
        echo "differs under Wine: $test" >&2
        status=1
      fi ;;
    *) echo "compare_kept_builds.sh: $list: no way \"$way\" (any-order, files, apart)" >&2; exit 2 ;;
  esac
done < <(tests_in "$windows")
echo "$same tests left the same files and shots under Wine as on Linux; $reordered the same files in" \
  "their directory's other order; $apart kept apart ($list)"
if [ "$same" -eq 0 ]; then
  echo "compare_kept_builds.sh: no test was compared: a check of nothing is no check" >&2
  exit 1
fi
[ "$status" -eq 0 ] || echo "the Windows build's tests left other files than the Linux build's" >&2
exit "$status"
