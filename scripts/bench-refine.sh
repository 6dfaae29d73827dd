#!/bin/sh
# Refinement on the dense instances: each of the table's instances with
# scenarios 1-5 after SECONDS of refinement, one line per run (see
# bench/refine_instance.cpp for the columns), each run in its own process
# under a memory cap of 8 GB and a wall-clock cap of SECONDS + 120.
#
# Run: scripts/bench-refine.sh [SECONDS [THREADS]]   (build/release must be built)
set -eu
seconds=${1:-10}
threads=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${MOVRA_REFINE_BENCH:-"$root/build/release/bench/bench_refine_instance"}
data=${MOVRA_BENCHMARKS:-/work/shared/benchmarks/movingai}
echo "# map agents first/lb makespan/lb proven_bound makespan/proven best_s proven_s soc/lb peak_mb seconds (-t $seconds, -j $threads)"
for instance in den312d:500 room-32-32-4:200 random-32-32-10:400 empty-32-32:400 den312d:200 random-64-64-10:1000 \
    ost003d:1000 lak303d:500; do
    map=${instance%%:*}
    agents=${instance##*:}
    if [ ! -f "$data/maps/$map.map" ]; then
        echo "# $map: no map in $data"
        continue
    fi
    for scenario in 1 2 3 4 5; do
        printf 'scen %s ' "$scenario"
        (ulimit -v 8000000; timeout $((${seconds%.*} + 120)) "$bench" "$data/maps/$map.map" \
            "$data/scens/$map-random-$scenario.scen" "$agents" "$seconds" "$threads") || echo "$map $agents failed"
    done
done
