#!/usr/bin/env bash
# The configuration planner's first plans with -j 1 and with -j THREADS (a
# seed portfolio) on the regular set (scripts/regular-set.sh), scenarios K:
# one mrp solve at a time, the two runs of an instance one after the other.
# Prints the geometric mean of makespan over the lower bound and the total
# wall time of each, and the instances where the plans differ.
#
# Usage: scripts/bench-portfolio.sh [THREADS [K ...]]   (defaults: 4, and 1 2 3 4 5)
# Every run is bounded: 60 s, 4 GB of address space.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${MOVRA_BENCHMARK_DIR:-../shared/benchmarks/movingai}
threads=${1:-4}
shift || true
scenarios=${*:-1 2 3 4 5}
source scripts/regular-set.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j4 --target mrp >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# solve MAP SCENARIO AGENTS THREADS: "makespan lower_bound wall_seconds", or "fault".
solve() {
    (ulimit -v 4000000; timeout 120 build/release/tools/mrp solve -m "$1" -i "$2" -N "$3" -j "$4" -t 60 \
        -o "$out/plan.txt" --json 2>/dev/null) |
        sed -n 's/.*"makespan":\([0-9]*\).*"lower_bound":\([0-9]*\).*"wall_seconds":\([0-9.]*\).*/\1 \2 \3/p' |
        grep . || echo fault
}

for scenario in $scenarios; do
    for target in $regular_targets; do
        map=${target%%:*}
        for agents in $(tr , " " <<<"${target#*:}"); do
            files=("$root/maps/$map.map" "$root/scens/$map-random-$scenario.scen")
            echo "$map-$scenario $agents $(solve "${files[@]}" "$agents" 1) $(solve "${files[@]}" "$agents" "$threads")"
        done
    done
done | awk -v threads="$threads" '
    $3 == "fault" || $6 == "fault" { print "fault: " $0; next }
    {
        n++; one += log($3 / $4); many += log($6 / $7); wall_one += $5; wall_many += $8
        if ($3 != $6) { changed++ }
    }
    END {
        printf "%d instances, %d with another makespan\n", n, changed
        printf "-j 1: makespan / LB %.3f (geometric mean), wall %.2f s in all\n", exp(one / n), wall_one
        printf "-j %d: makespan / LB %.3f (geometric mean), wall %.2f s in all\n", threads, exp(many / n), wall_many
    }'
