#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a bounded
# time over its seed corpus in fuzz/corpus/<target>/. New inputs go to a
# corpus under the build folder, so the repository keeps only our own seeds.
# A crash stops the script with the fuzzer's report and the input's file.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 25)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-25}
jobs=$(nproc)
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_FUZZ=ON -DMOVRA_TESTS=OFF >/dev/null
targets=()
for source in fuzz/*.cpp; do
  targets+=("fuzz_$(basename "$source" .cpp)")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$build/crashes"
  log="$build/$name.log"
  if ! "$build/fuzz/$target" "$corpus" "fuzz/corpus/$name" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target failed; the input is in $build/crashes/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: $runs runs in ${seconds} s ($rate per second), no fault"
done
