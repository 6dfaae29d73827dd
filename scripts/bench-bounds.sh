#!/bin/sh
# The lower-bound prover alone on the dense instances: each of the table's
# instances with scenarios 1-5 for SECONDS, one line per run (see
# bench/prove_bound_instance.cpp for the columns; the formulas asked are
# left out), each run in its own process under a memory cap of 8 GB and a
# wall-clock cap of SECONDS + 60, at most JOBS (default 4) at once. With
# SUBSETS=1 the whole instance's formulas are not asked, which shows what
# the subsets alone prove.
#
# Run: scripts/bench-bounds.sh [SECONDS [SUBSETS [JOBS]]]   (build/release must be built)
set -eu
seconds=${1:-30}
subsets=${2:-0}
jobs=${3:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${MOVRA_BOUND_BENCH:-"$root/build/release/bench/bench_prove_bound_instance"}
data=${MOVRA_BENCHMARKS:-/work/shared/benchmarks/movingai}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# scen map agents distance_bound proven_bound optimal raised_s peak_mb seconds (-t $seconds, subsets only: $subsets)"
running=0
order=""
for instance in maze-32-32-2:50 maze-32-32-2:100 room-32-32-4:100 room-32-32-4:150 room-32-32-4:200 \
    random-32-32-10:100 random-32-32-10:200 random-32-32-10:400 den312d:200; do
    map=${instance%%:*}
    agents=${instance##*:}
    if [ ! -f "$data/maps/$map.map" ]; then
        echo "# $map: no map in $data"
        continue
    fi
    for scenario in 1 2 3 4 5; do
        out="$work/$map-$agents-$scenario"
        order="$order $out"
        (
            ulimit -v 8000000
            timeout $((${seconds%.*} + 60)) "$bench" "$data/maps/$map.map" "$data/scens/$map-random-$scenario.scen" \
                "$agents" "$seconds" 2147483647 "$subsets" | grep -v '^ask' | sed "s/^/$scenario /" >"$out" ||
                echo "$scenario $map $agents failed" >"$out"
        ) &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait
            running=0
        fi
    done
done
wait
# shellcheck disable=SC2086
cat $order
