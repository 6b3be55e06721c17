#!/usr/bin/env bash
# Fails when a built executable holds a symbol of what it must not link: what only reads the program
# table's data holds no program and no host, and each window executable holds its own program alone.
#   bash tests/layering/symbols.sh BINARY PATTERN   (PATTERN: an extended regex over demangled names)
set -euo pipefail
binary=$1 pattern=$2
symbols=$(nm -C "$binary")
# A binary nm reads nothing of would pass on nothing: it must at least show its main.
grep -qE '\bmain\b' <<<"$symbols" || { echo "no symbols read from $binary" >&2; exit 1; }
if found=$(grep -E "$pattern" <<<"$symbols"); then
  echo "$binary holds what it must not:" >&2
  head -5 <<<"$found" >&2
  exit 1
fi
echo "$(basename "$binary") holds nothing of $pattern"
