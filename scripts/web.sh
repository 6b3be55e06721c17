#!/usr/bin/env bash
# Sets up, builds the page (build/web/page) and serves it on 127.0.0.1 at PORT, 8000 when not given,
# until interrupted. With --build-only it stops once the page is built. A port already in use is said
# in one line, with exit status 2, before anything is installed or built.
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

# Serves build/web/page on the port, or says in one line that it cannot and exits 2; with a third
# argument it only tries the port.
serve_page() {
  python3 -c '
import functools, http.server, sys
port, directory = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=directory)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as e:
    why = "is in use" if e.errno == 98 else "cannot be had (%s)" % e.strerror
    print("web.sh: port %d %s; give another: bash scripts/web.sh PORT" % (port, why), file=sys.stderr)
    sys.exit(2)
if len(sys.argv) > 3:
    sys.exit(0)
print("The page is at http://127.0.0.1:%d/ (TEGELZET: http://127.0.0.1:%d/?program=tegelzet, "
      "RASTRUM: http://127.0.0.1:%d/?program=rastrum); Ctrl-C stops it." % (port, port, port), flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$@"
}
if [ "$serve" = 1 ]; then serve_page "$port" build/web/page check; fi

bash scripts/setup.sh page
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
# The page takes its samples, program table and icons from a native build: the ci build where there is
# one (a developer's, with the tests), else the release build, which needs none of the test setup.
native=ci
[ -f build/ci/CMakeCache.txt ] || native=release
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" -j "$jobs" --target samples page_programs
cmake --preset web -DKTP_NATIVE_BUILD="$PWD/build/$native" >/dev/null
cmake --build --preset web -j "$jobs"
[ "$serve" = 1 ] || exit 0
serve_page "$port" build/web/page
