#!/usr/bin/env bash
# The SAT benchmark (bench/sat_optimal.cpp): every case in a process of its
# own, so that the peak memory is the case's own, gathered into one Markdown
# table on standard output.
#
#   scripts/bench-sat.sh [REGEX]
#
# REGEX picks cases by name (default: all), for example '^optimal/.*/builtin'
# or '^deflate/main-job'. MOVRA_BENCH_SECONDS caps each case (default 300).
#
#   scripts/bench-sat.sh --reach MAP AGENTS THREADS [SCENARIOS]
#
# mrp solve --algorithm sat on the first AGENTS of MAP's scenarios (default
# 1 2 3 4 5), one at a time under -t 300 and ulimit -v 8 GB (the most a
# benchmark process may take on the shared machines): seconds, peak memory,
# makespan, lower bound and whether it is proven.
#
#   scripts/bench-sat.sh --stop MAP AGENTS [TRIALS]
#
# How long mrp solve --algorithm sat (linked solver) takes to exit after a
# SIGINT sent 0.1 to 1.0 s after its start, while its first formula goes in:
# the largest of TRIALS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-4}" --target bench_sat_optimal mrp >/dev/null
bench=build/release/bench/bench_sat_optimal
mrp=build/release/tools/mrp
benchmark=${MOVRA_BENCHMARK_DIR:-../shared/benchmarks/movingai}
work=build/bench-sat
mkdir -p "$work"

import() { # MAP AGENTS SCENARIO -> instance file
    local file=$work/$1-$2-s$3.txt
    "$mrp" import "$benchmark/maps/$1.map" "$benchmark/scens/$1-random-$3.scen" --agents "$2" -q -o "$file"
    echo "$file"
}
field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"]*\).*/\1/p" "$1"; }

if [ "${1:-}" = "--reach" ]; then
    echo "| instance | threads | seconds | peak MB | makespan | lower bound | proven |"
    echo "|---|---|---|---|---|---|---|"
    for scenario in ${5:-1 2 3 4 5}; do
        instance=$(import "$2" "$3" "$scenario")
        (ulimit -v $((8 * 1000 * 1000))
         /usr/bin/time -f "%e %M" -o "$work/time" timeout 340 "$mrp" solve "$instance" --algorithm sat -j "$4" \
             -t 300 --json -q -o "$work/plan.txt" >"$work/run.json" 2>/dev/null || true)
        # A run that ends without a plan exits 1, and time says so on a line of its own first.
        read -r seconds kilobytes < <(tail -n 1 "$work/time")
        echo "| $2 N=$3 s$scenario | $4 | $seconds | $((kilobytes / 1024)) | $(field "$work/run.json" makespan) |" \
             "$(field "$work/run.json" lower_bound) | $(field "$work/run.json" proven_optimal) |"
    done
    exit 0
fi

if [ "${1:-}" = "--stop" ]; then
    instance=$(import "$2" "$3" 1)
    worst=0
    for trial in $(seq 1 "${4:-10}"); do
        after=$(echo "scale=2; 0.1 + 0.9 * ($trial - 1) / ${4:-10}" | bc)
        "$mrp" solve "$instance" --algorithm sat -q -o "$work/stopped.txt" >/dev/null 2>&1 &
        pid=$!
        sleep "$after"
        start=$(date +%s.%N)
        kill -INT "$pid"
        wait "$pid" || true
        took=$(echo "$(date +%s.%N) - $start" | bc)
        echo "SIGINT after $after s: exit $took s later"
        worst=$(echo "if ($took > $worst) $took else $worst" | bc)
    done
    echo "largest: $worst s"
    exit 0
fi

filter=${1:-.}
echo "| procedure | instance | setting | lower bound | input makespan | makespan | proven | SAT calls | seconds | peak MB |"
echo "|---|---|---|---|---|---|---|---|---|---|"
"$bench" --benchmark_list_tests | grep -E -- "$filter" | while read -r name; do
    row=$("$bench" --benchmark_filter="^${name}\$" 2>&1 >/dev/null | grep '^| ' || true)
    echo "${row:-| ${name%%/iterations*} | skipped (no instance or no WHCA* plan) |}"
done
