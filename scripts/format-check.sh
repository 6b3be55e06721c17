#!/usr/bin/env bash
# Checks that the tracked C++ files (or the files given) are as clang-format 14 writes them under the
# project's .clang-format; other versions format differently, so the version is named. Lists each
# drifted file and fails when there is one; formats nothing itself.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
drifted=()
for f in "${files[@]}"; do
  clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || drifted+=("$f")
done
if [ ${#drifted[@]} -gt 0 ]; then
  printf 'format-check: not as clang-format-14 writes it: %s\n' "${drifted[@]}" >&2
  echo "format-check: ${#drifted[@]} of ${#files[@]} files drifted (clang-format-14 -i FILE mends one)" >&2
  exit 1
fi
echo "format-check: all ${#files[@]} files formatted"
