#!/bin/sh
# Refinement on the dense instances: each of the table's instances with
# scenarios 1-5 after SECONDS of refinement, one line per run (see
# bench/refine_instance.cpp for the columns), each run in its own process
# under a memory cap of 8 GB and a wall-clock cap of SECONDS + 120, then the
# geometric mean of makespan / LB over the runs. "regular" runs the regular
# benchmark set (scripts/regular-set.sh) instead of the dense instances.
#
# Run: scripts/bench-refine.sh [regular] [SECONDS [THREADS]]   (build/release must be built)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
instances="den312d:500 room-32-32-4:200 random-32-32-10:400 empty-32-32:400 den312d:200 random-64-64-10:1000
    ost003d:1000 lak303d:500"
if [ "${1:-}" = regular ]; then
    shift
    . "$root/scripts/regular-set.sh"
    instances=$(for target in $regular_targets; do
        for agents in $(echo "${target##*:}" | tr , ' '); do echo "${target%%:*}:$agents"; done
    done)
fi
seconds=${1:-10}
threads=${2:-1}
bench=${MOVRA_REFINE_BENCH:-"$root/build/release/bench/bench_refine_instance"}
data=${MOVRA_BENCHMARKS:-/work/shared/benchmarks/movingai}
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
echo "# map agents first/lb makespan/lb proven_bound makespan/proven best_s proven_s soc/lb peak_mb seconds (-t $seconds, -j $threads)"
for instance in $instances; do
    map=${instance%%:*}
    agents=${instance##*:}
    if [ ! -f "$data/maps/$map.map" ]; then
        echo "# $map: no map in $data"
        continue
    fi
    for scenario in 1 2 3 4 5; do
        line=$( (ulimit -v 8000000; timeout $((${seconds%.*} + 120)) "$bench" "$data/maps/$map.map" \
            "$data/scens/$map-random-$scenario.scen" "$agents" "$seconds" "$threads")) || line="$map $agents failed"
        echo "scen $scenario $line"
        echo "$line" >> "$runs"
    done
done
awk '$4 > 0 { sum += log($4); n++ } END { if (n) printf "# geometric mean of makespan/lb over %d runs: %.3f\n", n, exp(sum / n) }' "$runs"
