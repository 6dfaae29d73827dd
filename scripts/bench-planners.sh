#!/usr/bin/env bash
# The configuration planner on the community's benchmark subset: the first N
# agents of MAP-random-K.scen for the N of each map below, one process per
# instance (so that its peak memory is its own), SECONDS each for the first
# plan; instances of up to 200 robots run once more with refinement for
# REFINE_SECONDS (default 10). Every plan is checked. Prints a Markdown table.
#
# "dense" runs the crowded instances instead, each refined for 10 and for 60
# seconds (two runs side by side): first plan, makespan over its lower bound
# after 10 and 60 s, peak memory of the 60 s run. Besides scenario K they
# include robots drawn uniformly at random (seed K) on random-32-32-10 and on
# warehouse-20-40-10-2-1, whose map this script writes: the community's
# layout of 10 x 40 shelves of 20 x 2 cells.
#
# Usage: scripts/bench-planners.sh [K [SECONDS]]      (defaults: 1 and 60)
#        scripts/bench-planners.sh dense [K]          (default: 1)
# Every run is bounded: SECONDS (or 60) plus a grace, 8 GB of address space.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${MOVRA_BENCHMARK_DIR:-../shared/benchmarks/movingai}
mode=plain
if [ "${1:-}" = dense ]; then
    mode=dense
    shift
fi
scenario=${1:-1}
seconds=${2:-60}
refine_seconds=${REFINE_SECONDS:-10}
program=build/release/bench/bench_planner_instance
source scripts/regular-set.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j4 --target bench_planner_instance >/dev/null

# Fields of the program's line: map agents solved first_s makespan/lb soc/lb
# peak_mb seconds successors first_makespan/lb.
# run MAP_FILE SCENARIO AGENTS SECONDS [refine]
run() {
    (ulimit -v 8000000; timeout $(($4 + 60)) "$program" "$1" "$2" "$3" "$4" ${5:-}) ||
        echo "$(basename "$1" .map) $3 fault - - - - - - -"
}

# warehouse SHELF_LENGTH SHELF_ROWS SHELF_COLUMNS MARGIN: blocked border,
# MARGIN free columns left and right, shelves 2 cells high between aisles
# of one cell, one free column between neighbouring shelves.
warehouse() {
    awk -v L="$1" -v R="$2" -v C="$3" -v M="$4" 'BEGIN {
        w = 2 + 2 * M + C * (L + 1) - 1; h = 2 + 3 * R + 1
        print "type octile"; print "height " h; print "width " w; print "map"
        for (y = 0; y < h; y++) {
            row = ""
            for (x = 0; x < w; x++) {
                ix = x - 1 - M
                shelf = (y - 1) % 3 != 0 && ix >= 0 && ix < C * (L + 1) - 1 && ix % (L + 1) != L
                row = row ((y == 0 || y == h - 1 || x == 0 || x == w - 1 || shelf) ? "T" : ".")
            }
            print row
        }
    }'
}

plain() {
    targets=$regular_targets
    echo "| map | N | solved | first plan (s) | makespan / LB | SoC / LB | peak MiB |" \
         "refined ${refine_seconds} s: makespan / LB | SoC / LB | peak MiB |"
    echo "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|"
    for target in $targets; do
        map=${target%%:*}
        for agents in $(tr , " " <<<"${target#*:}"); do
            files=("$root/maps/$map.map" "$root/scens/$map-random-$scenario.scen")
            read -r _ _ solved first makespan cost peak _ _ _ <<<"$(run "${files[@]}" "$agents" "$seconds")"
            refined="| - | - | -"
            if [ "$agents" -le 200 ]; then
                read -r _ _ _ _ refined_makespan refined_cost refined_peak _ _ _ \
                    <<<"$(run "${files[@]}" "$agents" "$refine_seconds" refine)"
                refined="| $refined_makespan | $refined_cost | $refined_peak"
            fi
            echo "| $map | $agents | $solved | $first | $makespan | $cost | $peak $refined |"
        done
    done
}

dense() {
    local maps
    maps=$(mktemp -d)
    trap 'rm -rf "$maps"' RETURN
    warehouse 20 40 10 55 >"$maps/warehouse-20-40-10-2-1.map"
    # map file, scenario, agents
    targets="den312d:500 den312d:200 room-32-32-4:200 random-32-32-10:400 empty-32-32:400
             random-64-64-10:1000 random-32-32-10:880:random random-32-32-10:900:random warehouse-20-40-10-2-1:1500:random
             warehouse-20-40-10-2-1:4000:random"
    echo "| map | N | robots | solved | first plan (s) | first: makespan / LB | 10 s | 60 s | SoC / LB 60 s | peak MiB |"
    echo "|---|---:|---|---|---:|---:|---:|---:|---:|---:|"
    for target in $targets; do
        IFS=: read -r map agents kind <<<"$target"
        if [ "$kind" = random ]; then
            files=("$([ -f "$root/maps/$map.map" ] && echo "$root/maps/$map.map" || echo "$maps/$map.map")"
                   "random:$scenario")
        else
            files=("$root/maps/$map.map" "$root/scens/$map-random-$scenario.scen")
        fi
        run "${files[@]}" "$agents" 10 refine >"$maps/short" &
        read -r _ _ solved first makespan_60 cost_60 peak _ _ first_makespan \
            <<<"$(run "${files[@]}" "$agents" 60 refine)"
        wait
        read -r _ _ _ _ makespan_10 _ <"$maps/short"
        echo "| $map | $agents | ${kind:-scenario $scenario} | $solved | $first | $first_makespan |" \
             "$makespan_10 | $makespan_60 | $cost_60 | $peak |"
    done
}

$mode
