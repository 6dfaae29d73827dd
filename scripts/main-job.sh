#!/usr/bin/env bash
# The toolkit's main job, end to end: install what is missing, build mrp,
# generate a 32x32 grid instance (10% blocked cells, 40 robots), plan it with
# the configuration planner (lacam), make the plan makespan-optimal with the SAT search and
# the linked solver on 2 threads, verify it, and print the makespan before
# and after next to the lower bound.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target mrp >/dev/null

mrp=build/release/tools/mrp
out=build/main-job
mkdir -p "$out"

"$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -o "$out/instance.txt"
"$mrp" solve "$out/instance.txt" --algorithm lacam --json -o "$out/planned.txt" >"$out/solve.log"
"$mrp" optimize "$out/instance.txt" "$out/planned.txt" --method optimal --sat-solver builtin --threads 2 \
    --json -o "$out/optimal.txt" >"$out/optimize.log"
"$mrp" verify "$out/instance.txt" "$out/optimal.txt"

field() { tail -n 1 "$1" | sed -n "s/.*\"$2\":\([0-9.a-z]*\).*/\1/p"; }
proven=$([ "$(field "$out/optimize.log" proven_optimal)" = true ] && echo "proven optimal" || echo "not proven optimal")
echo "makespan: $(field "$out/solve.log" makespan) (lacam) -> $(field "$out/optimize.log" makespan) ($proven)," \
     "lower bound $(field "$out/optimize.log" lower_bound);" \
     "SAT solver calls: $(field "$out/optimize.log" total), $(field "$out/optimize.log" wall_seconds) s"
echo "files in $out/"
