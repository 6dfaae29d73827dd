#!/usr/bin/env bash
# The SAT benchmark (bench/sat_optimal.cpp): every case in a process of its
# own, so that the peak memory is the case's own, gathered into one Markdown
# table on standard output.
#
#   scripts/bench-sat.sh [REGEX]
#
# REGEX picks cases by name (default: all), for example '^optimal/.*/builtin'
# or '^deflate/main-job'. MOVRA_BENCH_SECONDS caps each case (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-4}" --target bench_sat_optimal >/dev/null
bench=build/release/bench/bench_sat_optimal
filter=${1:-.}

echo "| procedure | instance | setting | lower bound | input makespan | makespan | proven | SAT calls | seconds | peak MB |"
echo "|---|---|---|---|---|---|---|---|---|---|"
"$bench" --benchmark_list_tests | grep -E -- "$filter" | while read -r name; do
    row=$("$bench" --benchmark_filter="^${name}\$" 2>&1 >/dev/null | grep '^| ' || true)
    echo "${row:-| ${name%%/iterations*} | skipped (no instance or no WHCA* plan) |}"
done
