#!/usr/bin/env bash
# Sets up, builds the page (build/web/page) and serves it on 127.0.0.1 at PORT, 8000 when not given,
# until interrupted. With --build-only it stops once the page is built.
# The page takes the bundled samples and the program table from the native ci build, which this builds
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000
serve=1
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    *[!0-9]*|'') echo "usage: bash scripts/web.sh [PORT] [--build-only]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: port $port is out of range 1 to 65535" >&2
  exit 2
fi
bash scripts/setup.sh
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target samples page_programs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
[ "$serve" = 1 ] || exit 0
echo "The page is at http://127.0.0.1:$port/ (TEGELZET: http://127.0.0.1:$port/?program=tegelzet," \
     "RASTRUM: http://127.0.0.1:$port/?program=rastrum); Ctrl-C stops it."
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/page "$port"
