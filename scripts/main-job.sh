#!/usr/bin/env bash
# The toolkit's main job, end to end: install what is missing, build mrp,
# generate a 32x32 grid instance (10% blocked cells, 40 robots), solve it with
# WHCA* (window 8), deflate the plan with minisat on 4 threads, verify it, and print the
# makespan before and after next to the lower bound.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target mrp >/dev/null

mrp=build/release/tools/mrp
out=build/main-job
mkdir -p "$out"

"$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -o "$out/instance.txt"
"$mrp" solve "$out/instance.txt" --algorithm whcastar --window 8 --json -o "$out/whcastar.txt" >"$out/solve.log"
"$mrp" optimize "$out/instance.txt" "$out/whcastar.txt" --method deflate --threads 4 --sat-solver minisat \
    --makespan-limit 4 --cpu-limit 10 --timeout 120 --json -o "$out/deflated.txt" >"$out/optimize.log"
"$mrp" verify "$out/instance.txt" "$out/deflated.txt"

field() { tail -n 1 "$1" | sed -n "s/.*\"$2\":\([0-9.]*\).*/\1/p"; }
echo "makespan: $(field "$out/solve.log" makespan) (WHCA*) -> $(field "$out/optimize.log" makespan) (deflated)," \
     "lower bound $(field "$out/optimize.log" lower_bound);" \
     "$(field "$out/optimize.log" total) SAT solver calls in $(field "$out/optimize.log" wall_seconds) s"
echo "files in $out/"
