#!/usr/bin/env bash
# The toolkit's main job, end to end: install what is missing, build mrp,
# import the first 80 agents of room-32-32-4's scenario 1 from the
# community's grid benchmark, plan them with the configuration planner
# (lacam), make the plan makespan-optimal with the SAT search (the linked
# solver, 2 threads), verify it, draw it, and print the makespans next to the
# lower bound; then the same for a generated 32x32 instance with 40 robots.
#
# BENCHMARK: the folder with maps/ and scens/ (default: shared/benchmarks/movingai
# beside the repository). Results in build/main-job/.
set -euo pipefail
cd "$(dirname "$0")/.."
benchmark=${BENCHMARK:-../shared/benchmarks/movingai}
if [ ! -f "$benchmark/maps/room-32-32-4.map" ]; then
    echo "main-job: no benchmark at $benchmark (set BENCHMARK to the folder with maps/ and scens/)" >&2
    exit 1
fi
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target mrp >/dev/null

mrp=build/release/tools/mrp
out=build/main-job
mkdir -p "$out"

field() { tail -n 1 "$1" | sed -n "s/.*\"$2\":\([0-9.a-z]*\).*/\1/p"; }

# plan NAME: lacam, then the optimal SAT search, verify and the picture.
plan() {
    local name=$1
    "$mrp" solve "$out/$name.txt" --json -q -o "$out/$name-planned.txt" >"$out/$name-solve.log"
    "$mrp" optimize "$out/$name.txt" "$out/$name-planned.txt" --method optimal --threads 2 \
        --json -q -o "$out/$name-optimal.txt" >"$out/$name-optimize.log"
    "$mrp" verify "$out/$name.txt" "$out/$name-optimal.txt" >/dev/null
    "$mrp" render "$out/$name.txt" "$out/$name-optimal.txt" -q -o "$out/$name.svg"
    local proven
    proven=$([ "$(field "$out/$name-optimize.log" proven_optimal)" = true ] && echo "proven optimal" ||
        echo "not proven optimal")
    echo "$2: makespan $(field "$out/$name-solve.log" makespan) (lacam) -> $(field "$out/$name-optimize.log" makespan)" \
         "($proven), lower bound $(field "$out/$name-optimize.log" lower_bound);" \
         "SAT solver calls: $(field "$out/$name-optimize.log" total), $(field "$out/$name-optimize.log" wall_seconds) s"
}

"$mrp" import "$benchmark/maps/room-32-32-4.map" "$benchmark/scens/room-32-32-4-random-1.scen" -N 80 -q \
    -o "$out/room.txt"
plan room "room-32-32-4, 80 robots"
"$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -q -o "$out/generated.txt"
plan generated "generated 32x32, 40 robots"
echo "files in $out/ (room.svg: the optimal plan)"
