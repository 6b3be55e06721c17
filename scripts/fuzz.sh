#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each (30 unless given), as many at once as there
# are processors (or FUZZ_JOBS), from the seed corpora the build made. Fails when any target finds an
# input that crashes it, breaks a property, leaks or runs out of time or memory; each such input is kept
# in build/fuzz/findings/. With CORPUS_DIR set, the corpora grow there from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=$PWD/build/fuzz/fuzz
jobs=${FUZZ_JOBS:-$(nproc)}
findings=$PWD/build/fuzz/findings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

targets=()
for binary in "$build"/fuzz_*; do
  name=${binary##*/fuzz_}
  if [ -x "$binary" ] && [ "$name" != seeds ]; then targets+=("$name"); fi
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build (cmake --preset fuzz first)" >&2; exit 1; }

# Pictures drawn on the screen reach past the default 4096 bytes: the largest picture buffer is 65535.
max_len() {
  case $1 in
    put_image | gallery_file) echo 70000 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1 corpus
  corpus=${CORPUS_DIR:+$CORPUS_DIR/$name}
  corpus=${corpus:-$work/corpus/$name}
  mkdir -p "$corpus"
  if "$build/fuzz_$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$corpus" "$build/seeds/$name" >"$work/$name.log" 2>&1; then
    echo "$name: clean, $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second' "$work/$name.log" | cut -d' ' -f2) executions"
  else
    echo "$name: FINDING"
    grep -E 'ERROR|property broken|runtime error|SUMMARY|Test unit written' "$work/$name.log" | head -8
    return 1
  fi
}

status=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" >"$work/$name.result" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
cat "$work"/*.result
clean=$(grep -c ': clean,' "$work"/*.result | awk -F: '{n += $NF} END {print n}')
echo "fuzz: $clean passed, $((${#targets[@]} - clean)) failed"
exit $status
