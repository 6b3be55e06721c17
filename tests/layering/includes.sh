#!/usr/bin/env bash
# Refuses any include that climbs out of its folder ("..") or reaches into a library's include root or
# private folder by a path ("formats/include/...", "kit/private/..."): a header is reached through the
# include roots its library exports, and a private one only as "private/..." from beside it.
#   bash tests/layering/includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
offences=$(find . \( -path ./build -o -path ./node_modules -o -path ./.git \) -prune -o \
             -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print |
           xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
           grep -E '["<]([^">]*/)?\.\.(/|[">])|["<][^">]*(^|/)(include|host_include)/|["<][^">]+/private/' || true)
if [ -n "$offences" ]; then
  echo "includes that leave their library's include roots:" >&2
  echo "$offences" >&2
  exit 1
fi
echo "every include stays within the include roots"
