#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs the whole suite, the web page's browser tests
# included; then the same suite once more in the AddressSanitizer + UndefinedBehaviorSanitizer build;
# then every fuzz target for 30 seconds; then the Windows build and its tests under Wine
# (scripts/windows.sh); last, the formatting of the C++ files. The one test that
# installs into the system, the package's apt install and purge, runs only with KTP_SYSTEM_TESTS=1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# The test that installs the package into the system runs only when asked.
[ "${KTP_SYSTEM_TESTS:-}" = 1 ] || echo "test.sh: install.package_apt was skipped: it installs the package" \
  "with apt and purges it again; KTP_SYSTEM_TESTS=1 bash scripts/test.sh runs it (as root)"
# The page and its browser tests, which use the ci build's tools.
npm ci --no-audit --no-fund
bash scripts/web.sh --build-only
ctest --preset web -j "$jobs"
# Once more under Debian 12's own Node 18, where the machine's Node is another: the tests must run on
# the Node a fresh Debian install has. The web preset finds node when configured, so it is pointed
# there and back.
debian_node=$(bash scripts/debian-node.sh)
if [ "$debian_node" != "$(dirname "$(command -v node)")" ]; then
  cmake --preset web -DNODE_EXECUTABLE="$debian_node/node" >/dev/null
  PATH="$debian_node:$PATH" ctest --preset web -j "$jobs"
  cmake --preset web -DNODE_EXECUTABLE="$(command -v node)" >/dev/null
fi
# The default generator too, Unix Makefiles, where no preset names Ninja: the programs and their files.
cmake -S . -B build/make -G "Unix Makefiles" -DKTP_TESTS=OFF -DKTP_BENCHMARKS=OFF -DKTP_WERROR=ON >/dev/null
cmake --build build/make -j "$jobs"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize -j "$jobs" -E '^window\.'
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 30

# The Windows build: cross-compiled with warnings as errors, its zip, and its tests under Wine.
bash scripts/windows.sh --test

# Last, on its own, so that a drifted file fails the run only once everything else has been seen.
bash scripts/format-check.sh
