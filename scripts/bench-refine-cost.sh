#!/bin/sh
# Refinement's objectives side by side: cost first (--objective soc) against
# makespan first (the default) on each instance with scenarios 1-3 after
# SECONDS, one line per run (bench/refine_instance.cpp's columns: soc/lb is
# the sum of costs over the sum of the distances, makespan/lb the makespan
# over the largest distance), at most 4 runs at once, each in its own
# process under a memory cap of 8 GB and a wall-clock cap of SECONDS + 120.
#
# Run: scripts/bench-refine-cost.sh [SECONDS]   (build/release must be built)
set -eu
seconds=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${MOVRA_REFINE_BENCH:-"$root/build/release/bench/bench_refine_instance"}
data=${MOVRA_BENCHMARKS:-/work/shared/benchmarks/movingai}
echo "# objective scen map agents first/lb makespan/lb proven_bound makespan/proven best_s proven_s soc/lb peak_mb seconds (-t $seconds)"
for instance in room-32-32-4:100 room-32-32-4:200 random-32-32-10:200 random-32-32-10:400 \
    warehouse-10-20-10-2-1:200 den312d:200; do
    for scenario in 1 2 3; do
        for objective in makespan soc; do
            echo "$instance $scenario $objective"
        done
    done
done | xargs -P 4 -L 1 sh -c '
    map=${0%%:*}; agents=${0##*:}
    line=$( (ulimit -v 8000000; timeout $(('"${seconds%.*}"' + 120)) "'"$bench"'" "'"$data"'/maps/$map.map" \
        "'"$data"'/scens/$map-random-$1.scen" "$agents" "'"$seconds"'" 1 0 "$2") || echo "$map $agents failed")
    echo "$2 $1 $line"'
