#!/usr/bin/env bash
# How promptly mrp optimize stops on the main job's instance (32x32 grid, 10%
# blocked, 40 robots, seed 4, WHCA* window 8, deflation with minisat on 4
# threads): seconds past each -t/--time-limit, and seconds from SIGINT to the
# exit at several moments of the run. Needs a Release build of mrp.
#     LIMITS="30 120" SIGNAL_AFTER="10 45 100" bash scripts/stop-latency.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mrp=build/release/tools/mrp
out=build/stop-latency
mkdir -p "$out"

"$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -q -o "$out/instance.txt"
"$mrp" solve "$out/instance.txt" --algorithm whcastar --window 8 -q -o "$out/whcastar.txt"

# Run directly, not through a function: a background function is a subshell,
# which would take the signal meant for mrp (and ignore it).
deflate=(optimize "$out/instance.txt" "$out/whcastar.txt" --method deflate -j 4 --sat-solver minisat
         --makespan-limit 4 --cpu-limit 10 --json -q)
field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"]*\).*/\1/p" "$1"; }
now() { date +%s.%N; }

for limit in ${LIMITS:-30 120}; do
    "$mrp" "${deflate[@]}" -t "$limit" -o "$out/deadline.txt" >"$out/deadline.json" || true
    wall=$(field "$out/deadline.json" wall_seconds)
    echo "-t $limit: ended after $wall s, $(echo "$wall - $limit" | bc) s past the deadline;" \
         "status $(field "$out/deadline.json" status), makespan $(field "$out/deadline.json" makespan_before)" \
         "-> $(field "$out/deadline.json" makespan)"
done

for after in ${SIGNAL_AFTER:-10 45 100}; do
    "$mrp" "${deflate[@]}" -t 0 -o "$out/interrupted.txt" >"$out/interrupted.json" &
    pid=$!
    sleep "$after"
    start=$(now)
    kill -INT "$pid"
    code=0
    wait "$pid" || code=$?
    echo "SIGINT after $after s: exit $code $(echo "$(now) - $start" | bc) s later;" \
         "makespan $(field "$out/interrupted.json" makespan_before) -> $(field "$out/interrupted.json" makespan)"
done
