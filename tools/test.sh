#!/usr/bin/env bash
# Checks that includes stay inside the layer arrows, then builds and runs the
# whole test suite: plain, then under ASan+UBSan, then a short smoke run of
# every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/check_includes.sh
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan

fuzz_seconds=${QX_FUZZ_SECONDS:-30}
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
# The fuzzers run side by side; each one's log is shown only when it fails.
pids=()
names=()
logs=()
for f in build/fuzz/fuzzers/*; do
  name=$(basename "$f")
  corpus=$(find fuzz -type d -path "*/corpus/$name" | head -n 1)
  work=$(mktemp -d)
  [ -n "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${fuzz_seconds}s"
  # -len_control=0: reach inputs near the cap at once, not after hours.
  "$f" -max_total_time="$fuzz_seconds" -max_len=65536 -len_control=0 -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 "$work" >"$work.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
  logs+=("$work.log")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: $(tail -n 1 "${logs[$i]}")"
  else
    tail -n 60 "${logs[$i]}"
    echo "fuzz: ${names[$i]} failed"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "all test stages passed"
