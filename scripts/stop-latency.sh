#!/usr/bin/env bash
# How promptly mrp stops. Part one: seconds from SIGINT or SIGTERM (taking
# turns) to the exit, the largest over TRIALS trials (default 10), for every
# command and both SAT solvers (the linked one and minisat), each signalled
# at a random moment of its work; a trial whose command ended before the
# signal is counted apart. Part two (LIMITS, SIGNAL_AFTER): on the main job's
# instance (32x32 grid, 10% blocked, 40 robots, seed 4, WHCA* window 8,
# deflation with minisat on 4 threads), seconds past each -t/--time-limit,
# and seconds from SIGINT to the exit at several moments of the run. Needs a
# Release build of mrp; each trial is bounded by timeout.
#     TRIALS=10 LIMITS="30 120" SIGNAL_AFTER="10 45 100" bash scripts/stop-latency.sh
#     LIMITS= SIGNAL_AFTER= bash scripts/stop-latency.sh     # part one only
set -euo pipefail
cd "$(dirname "$0")/.."
mrp=$PWD/build/release/tools/mrp
out=$PWD/build/stop-latency
mkdir -p "$out"
now() { date +%s.%N; }

"$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -q -o "$out/instance.txt"
"$mrp" solve "$out/instance.txt" --algorithm whcastar --window 8 -q -o "$out/whcastar.txt"
"$mrp" generate --width 64 --height 64 --robots 300 --seed 1 -q -o "$out/large.txt"
"$mrp" generate --width 48 --height 48 --blocked 0.1 --robots 150 --seed 2 -q -o "$out/dense.txt"
"$mrp" solve "$out/large.txt" -q -o "$out/large-plan.txt"
"$mrp" solve "$out/dense.txt" -q -o "$out/dense-plan.txt"
"$mrp" generate --width 200 --height 200 --blocked 0.1 --robots 1500 --seed 3 -q -o "$out/mid.txt"
"$mrp" solve "$out/mid.txt" -q -o "$out/mid-plan.txt"
benchmark=/work/shared/benchmarks/movingai
cat >"$out/campaign.json" <<JSON
{"maps": [{"map": "$benchmark/maps/room-32-32-4.map", "scenarios": ["$benchmark/scens/room-32-32-4-random-1.scen"]}],
 "robots": [40, 60, 80], "algorithms": ["lacam"],
 "method": {"name": "deflate", "options": {"sat-solver": "minisat"}}, "time_limit": 60}
JSON

# Signals one command TRIALS times; prints the largest latency.
measure() {
    local name=$1; shift
    local worst=0 early=0 signals=(INT TERM)
    for ((trial = 0; trial < ${TRIALS:-10}; trial++)); do
        # Within 4 GiB of address space: the machine is shared.
        (cd "$out" && ulimit -v 4194304 && exec timeout -s KILL 120 "$@" >/dev/null 2>&1) &
        local pid=$!
        sleep "0.$((2 + RANDOM % 8))"
        # The command itself is timeout's child: signal it, not timeout.
        local child
        child=$(pgrep -P "$pid" | head -1 || true)
        if [ -z "$child" ]; then
            early=$((early + 1)); wait "$pid" || true; continue
        fi
        local start
        start=$(now)
        kill -"${signals[trial % 2]}" "$child" 2>/dev/null || true
        wait "$pid" || true
        worst=$(echo "l = $(now) - $start; if (l > $worst) l else $worst" | bc)
    done
    printf '%-40s max %.3f s over %d signalled, %d ended before the signal\n' \
        "$name" "$worst" "$(( ${TRIALS:-10} - early ))" "$early"
}

measure "generate 2000x2000" "$mrp" generate --width 2000 --height 2000 --robots 100000 --seed 1 -q -o /dev/null
measure "solve lacam (64x64, 300 robots)" "$mrp" solve "$out/large.txt" --refine -t 0 -q -o /dev/null
measure "solve hcastar (48x48, 150 robots)" "$mrp" solve "$out/dense.txt" --algorithm hcastar -q -o /dev/null
measure "solve sat, linked solver" "$mrp" solve "$out/dense.txt" --algorithm sat -q -o /dev/null
measure "solve sat, minisat" "$mrp" solve "$out/dense.txt" --algorithm sat --sat-solver minisat -q -o /dev/null
measure "optimize deflate, linked solver" "$mrp" optimize "$out/instance.txt" "$out/whcastar.txt" \
    --method deflate -j 4 -t 0 -q -o /dev/null
measure "optimize deflate, minisat" "$mrp" optimize "$out/instance.txt" "$out/whcastar.txt" \
    --method deflate -j 4 --sat-solver minisat -t 0 -q -o /dev/null
measure "optimize optimal, linked solver" "$mrp" optimize "$out/dense.txt" "$out/dense-plan.txt" \
    --method optimal -t 0 -q -o /dev/null
measure "encode direct, 60 layers" "$mrp" encode "$out/large.txt" --encoding direct --layers 60 -q -o /dev/null
measure "pddl (200x200, 1500 robots)" "$mrp" pddl "$out/mid.txt" --domain "$out/d.pddl" --problem "$out/p.pddl" -q
measure "verify (200x200, 1500 robots)" "$mrp" verify "$out/mid.txt" "$out/mid-plan.txt" -q
measure "analyze (64x64, 300 robots)" "$mrp" analyze "$out/large.txt" "$out/large-plan.txt" -q
measure "render html (200x200, 1500 robots)" "$mrp" render "$out/mid.txt" "$out/mid-plan.txt" -q -o "$out/page.html"
measure "campaign run (deflate with minisat)" "$mrp" campaign run "$out/campaign.json" -j 2 -q \
    -o "$out/results-$RANDOM.jsonl"

field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"]*\).*/\1/p" "$1"; }
deflate=(optimize "$out/instance.txt" "$out/whcastar.txt" --method deflate -j 4 --sat-solver minisat
         --makespan-limit 4 --cpu-limit 10 --json -q)
for limit in ${LIMITS-30 120}; do
    "$mrp" "${deflate[@]}" -t "$limit" -o "$out/deadline.txt" >"$out/deadline.json" || true
    wall=$(field "$out/deadline.json" wall_seconds)
    echo "-t $limit: ended after $wall s, $(echo "$wall - $limit" | bc) s past the deadline;" \
         "status $(field "$out/deadline.json" status), makespan $(field "$out/deadline.json" makespan_before)" \
         "-> $(field "$out/deadline.json" makespan)"
done
for after in ${SIGNAL_AFTER-10 45 100}; do
    # Run directly, not through a function: a background function is a
    # subshell, which would take the signal meant for mrp (and ignore it).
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
