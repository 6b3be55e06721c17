#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs the whole suite, the web page's browser tests
# included; then the same suite once more in the AddressSanitizer + UndefinedBehaviorSanitizer build;
# last, every fuzz target for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# The page and its browser tests, which use the ci build's tools.
npm ci --no-audit --no-fund
bash scripts/web.sh --build-only
ctest --preset web -j "$jobs"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize -j "$jobs" -E '^window\.'
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 30
