#!/usr/bin/env bash
# Checks that the C++ files are as clang-format 14 writes them under the project's .clang-format (other
# versions format differently, so the version is named), and that the page's files (web/'s script,
# HTML and style, the web host's library, tests/web/) are as prettier writes them under
# .prettierrc.json and their script passes eslint under eslint.config.mjs (both pinned in
# package.json; npm ci installs them). Lists each drifted file and
# fails when there is one; formats nothing itself. With files given, checks those alone.
#
# The files are the tracked ones in a git checkout, else (a release tarball, an export) those found
# in the tree; a check that finds none of its files fails, since it would pass on nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

in_checkout() {
  [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]
}

# The files of the tree matching the patterns (as git's '*.cpp'), tracked or found.
files_of() {
  if in_checkout; then
    git ls-files -- "$@"
    return
  fi
  local args=() p
  for p in "$@"; do
    args+=(${args[@]+-o} -path "./$p")
  done
  find . \( -path ./build -o -path ./node_modules -o -path ./.git \) -prune -o -type f \( "${args[@]}" \) -print |
    sed 's|^\./||' | LC_ALL=C sort
}

failed=0
if [ $# -gt 0 ]; then
  cxx=() script=()
  for f in "$@"; do
    case "$f" in
      *.cpp|*.h) cxx+=("$f") ;;
      *) script+=("$f") ;;
    esac
  done
else
  mapfile -t cxx < <(files_of '*.cpp' '*.h')
  mapfile -t script < <(files_of 'web/*.mjs' 'web/sw.js.in' 'web/*.html' 'web/*.css' 'hosts/web/*.js' \
                                 'tests/web/*.mjs' 'tests/web/*.js' 'eslint.config.mjs')
  if [ ${#cxx[@]} -eq 0 ] || [ ${#script[@]} -eq 0 ]; then
    echo "format-check: found ${#cxx[@]} C++ files and ${#script[@]} script files in $PWD; a check of nothing" \
         "is no check" >&2
    exit 1
  fi
fi

if [ ${#cxx[@]} -gt 0 ]; then
  drifted=()
  for f in "${cxx[@]}"; do
    clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || drifted+=("$f")
  done
  if [ ${#drifted[@]} -gt 0 ]; then
    printf 'format-check: not as clang-format-14 writes it: %s\n' "${drifted[@]}" >&2
    echo "format-check: ${#drifted[@]} of ${#cxx[@]} C++ files drifted (clang-format-14 -i FILE mends one)" >&2
    failed=1
  else
    echo "format-check: all ${#cxx[@]} C++ files formatted"
  fi
fi

if [ ${#script[@]} -gt 0 ]; then
  if [ ! -x node_modules/.bin/prettier ] || [ ! -x node_modules/.bin/eslint ]; then
    echo "format-check: prettier and eslint are not installed here; installing them (npm ci)"
    npm ci --no-audit --no-fund --silent
  fi
  # prettier answers 1 for drifted files and 2 for a file it cannot read at all.
  status=0
  listed=$(node_modules/.bin/prettier --list-different "${script[@]}") || status=$?
  mapfile -t drifted < <(printf '%s' "$listed" | sed '/^$/d')
  script_failed=0
  if [ "$status" -gt 1 ]; then
    echo "format-check: prettier could not read the page's script" >&2
    script_failed=1
  elif [ ${#drifted[@]} -gt 0 ]; then
    printf 'format-check: not as prettier writes it: %s\n' "${drifted[@]}" >&2
    echo "format-check: ${#drifted[@]} of ${#script[@]} script files drifted" \
         "(node_modules/.bin/prettier --write FILE mends one)" >&2
    script_failed=1
  fi
  # The page's HTML and style are formatted, its scripts linted too.
  linted=()
  for f in "${script[@]}"; do
    case "$f" in
      *.html|*.css) ;;
      *) linted+=("$f") ;;
    esac
  done
  if [ ${#linted[@]} -gt 0 ] && ! node_modules/.bin/eslint --max-warnings 0 "${linted[@]}" >&2; then
    echo "format-check: eslint finds faults in the page's script" >&2
    script_failed=1
  fi
  if [ "$script_failed" = 1 ]; then
    failed=1
  else
    echo "format-check: all ${#script[@]} script files formatted and clean"
  fi
fi
exit "$failed"
