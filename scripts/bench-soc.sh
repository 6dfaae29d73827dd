#!/usr/bin/env bash
# Proven sums of costs (bench/sum_of_costs.cpp): every instance in a process
# of its own, under a memory cap, gathered into one Markdown table on
# standard output.
#
#   scripts/bench-soc.sh [SECONDS [REGEX]]
#
# SECONDS caps each search (default 60); REGEX picks instances by "map N"
# (default: all). MOVRA_BENCHMARK_DIR names the benchmark's folder; MEMORY_KB
# the address space of each instance's process (default 12000000).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-.}
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-4}" --target bench_sum_of_costs >/dev/null
bench=build/release/bench/bench_sum_of_costs
instances=(
    "main-job 0"
    "empty-8-8 10" "empty-8-8 15" "empty-8-8 20" "empty-8-8 25"
    "empty-16-16 10" "empty-16-16 20" "empty-16-16 30" "empty-16-16 40"
    "random-32-32-10 10" "random-32-32-10 20" "random-32-32-10 30" "random-32-32-10 40"
    "random-32-32-10 50" "random-32-32-10 100" "random-32-32-10 200"
    "room-32-32-4 10" "room-32-32-4 15" "room-32-32-4 20"
    "maze-32-32-2 5" "maze-32-32-2 10"
    "warehouse-10-20-10-2-1 10" "warehouse-10-20-10-2-1 20"
    "den312d 10" "den312d 20"
)
echo "| instance | makespan LB | makespan | its plan's SoC | SoC LB | makespan-then-soc | soc | peak MB |"
echo "|---|---|---|---|---|---|---|---|"
for instance in "${instances[@]}"; do
    if ! grep -qE -- "$filter" <<<"$instance"; then
        continue
    fi
    # Three searches, each capped; the memory cap keeps the machine shared.
    row=$( (ulimit -v "${MEMORY_KB:-12000000}"; timeout $((3 * seconds + 60)) "$bench" $instance "$seconds") 2>&1 | grep '^| ' || true)
    echo "${row:-| $instance | failed or timed out |}"
done
