#!/usr/bin/env bash
# The configuration planner on the community's benchmark subset: the first N
# agents of MAP-random-K.scen for the N of each map below, one process per
# instance (so that its peak memory is its own), SECONDS each for the first
# plan; instances of up to 200 robots run once more with refinement for
# REFINE_SECONDS (default 10). Every plan is checked. Prints a Markdown table.
#
# Usage: scripts/bench-planners.sh [K [SECONDS]]      (defaults: 1 and 60)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${MOVRA_BENCHMARK_DIR:-../shared/benchmarks/movingai}
scenario=${1:-1}
seconds=${2:-60}
refine_seconds=${REFINE_SECONDS:-10}
program=build/release/bench/bench_planner_instance

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j6 --target bench_planner_instance >/dev/null

targets="random-32-32-10:50,100,200,400 empty-32-32:100,200,400 room-32-32-4:50,100,200
         maze-32-32-2:25,50,100 warehouse-10-20-10-2-1:100,200,400 random-64-64-10:100,500,1000
         den312d:100,300,500"

# Fields of the program's line: map agents solved first_s makespan/lb soc/lb peak_mb seconds successors.
run() {
    "$program" "$root/maps/$1.map" "$root/scens/$1-random-$scenario.scen" "$2" "$3" ${4:-} ||
        echo "$1 $2 fault - - - - - -"
}

echo "| map | N | solved | first plan (s) | makespan / LB | SoC / LB | peak MiB |" \
     "refined ${refine_seconds} s: makespan / LB | SoC / LB | peak MiB |"
echo "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|"
for target in $targets; do
    map=${target%%:*}
    for agents in $(tr , " " <<<"${target#*:}"); do
        read -r _ _ solved first makespan cost peak _ _ <<<"$(run "$map" "$agents" "$seconds")"
        refined="| - | - | -"
        if [ "$agents" -le 200 ]; then
            read -r _ _ _ _ refined_makespan refined_cost refined_peak _ _ \
                <<<"$(run "$map" "$agents" "$refine_seconds" refine)"
            refined="| $refined_makespan | $refined_cost | $refined_peak"
        fi
        echo "| $map | $agents | $solved | $first | $makespan | $cost | $peak $refined |"
    done
done
