#!/usr/bin/env bash
# The full soak: 10,000 menu passes of each program under replay (MOVE back and forth, INFO, VIEW of a
# 176-file gallery; LOAD and FILES), the heap, data and open descriptors read at pass 1,000 and 10,000.
# CI runs the same test with 1,000 passes. Usage: bench/soak.sh [BUILD_DIR] (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
KTP_SOAK_PASSES=${KTP_SOAK_PASSES:-10000} "$build/tests/test_reliability" --gtest_filter='Sessions/Soak.*'
