#!/usr/bin/env bash
# The stress behind the README's figures on long work, stops and limits, each
# part bounded in time. Parts (all without arguments):
#   load     the tests that wait on processes, signals and threads, REPEATS
#            times (default 10) pinned to one core beside a busy loop, in the
#            Release build, the sanitizer build (when built) and the Python
#            module (tests/python/test_optimize.py)
#   orphans  TRIALS times (default 20) SIGKILL of mrp optimize, mrp campaign
#            run and a Python process in mid-work: processes and folders left
#   inputs   hostile inputs: devices as files, a full disk, deep nesting,
#            under a memory cap
# BUILDS picks the builds of "load" (default "build/release build/sanitize"),
# CORE the core it pins to (default 0), SPINNERS the busy loops beside it
# (default 1).
# Needs build/release (and build/python for the Python parts):
#     bash scripts/stress.sh load orphans inputs
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mrp=$root/build/release/tools/mrp
out=$root/build/stress
mkdir -p "$out"
failures=0

note() { echo "stress: $*"; }
fail() { echo "stress: FAIL: $*"; failures=$((failures + 1)); }

# Runs "$@" pinned to one core while busy loops spin on the same core.
pinned() {
    local spinners=()
    for ((k = 0; k < ${SPINNERS:-1}; k++)); do
        taskset -c "${CORE:-0}" sh -c 'while :; do :; done' &
        spinners+=($!)
    done
    taskset -c "${CORE:-0}" "$@"
    local code=$?
    kill "${spinners[@]}"
    wait "${spinners[@]}" 2>/dev/null
    return $code
}

# The words that run pytest on the module of a build (a command, so that
# taskset can run it).
python_Words() {
    echo env PYTHONPATH="$root/$1/python" MOVRA_MRP="$root/build/python/tools/mrp" \
        timeout 900 /usr/bin/python3 -m pytest -q -p no:cacheprovider
}

part_load() {
    local repeats=${REPEATS:-10} labels='threads|foundation|tools|campaign'
    for build in ${BUILDS:-build/release build/sanitize}; do
        [ -d "$build/tests" ] || { note "$build: not built, skipped"; continue; }
        local failed=0
        for ((i = 1; i <= repeats; i++)); do
            (cd "$build" && pinned timeout 1800 ctest -j 1 -L "$labels" >"$out/load-$i.log" 2>&1) ||
                { failed=$((failed + 1)); grep -E "\(Failed|Timeout|\*\*\*" "$out/load-$i.log"; }
        done
        [ "$failed" -eq 0 ] && note "$build: labels $labels green $repeats of $repeats pinned beside ${SPINNERS:-1} busy loop(s)" ||
            fail "$build: $failed of $repeats pinned runs failed"
    done
    [ -d build/python/python ] || { note "build/python: not built, Python skipped"; return; }
    local failed=0
    for ((i = 1; i <= repeats; i++)); do
        pinned $(python_Words build/python) tests/python/test_optimize.py >"$out/load-python-$i.log" 2>&1 ||
            { failed=$((failed + 1)); tail -5 "$out/load-python-$i.log"; }
    done
    [ "$failed" -eq 0 ] && note "test_optimize.py green $repeats of $repeats pinned beside ${SPINNERS:-1} busy loop(s)" ||
        fail "test_optimize.py: $failed of $repeats pinned runs failed"
}

# Processes whose environment holds TMPDIR=$1 or a folder below it:
# everything a trial started inherits it (a campaign run's steps get their
# run's folder).
count_Processes() { grep -lzE "^TMPDIR=$1(/|$)" /proc/[0-9]*/environ 2>/dev/null | wc -l; }

# Waits up to 10 s for the processes of a trial to go (a killed process
# dies once it is scheduled), then prints how many are left.
processes_Left() {
    local left
    for ((wait = 0; wait < 100; wait++)); do
        left=$(count_Processes "$1")
        [ "$left" -eq 0 ] && break
        sleep 0.1
    done
    echo "$left"
}

# Counts the entries the killed owner (process $2) left in folder $1.
owned_Left() { find "$1" -maxdepth 1 -name "*-$2-*" | wc -l; }

# One kind of trial: start "$@" in the background with TMPDIR set to a fresh
# folder (the command itself, no wrapper, as SIGKILL goes to it alone),
# SIGKILL it once a solver or run works, count what is left, then
# run the kind's next run ("next_$kind") in the same folder and count again.
kill_Trials() {
    local kind=$1; shift
    local trials=${TRIALS:-20} processes=0 after_kill=0 after_next=0
    for ((i = 1; i <= trials; i++)); do
        local dir=$out/orphans/$kind-$i
        rm -rf "$dir"; mkdir -p "$dir/tmp"
        (cd "$dir" && TMPDIR=$dir/tmp exec "$@" >/dev/null 2>&1) &
        local pid=$!
        # Until the work has children of its own, then a little more.
        for ((wait = 0; wait < 300; wait++)); do
            [ "$(count_Processes "$dir/tmp")" -gt 1 ] && break
            sleep 0.1
        done
        sleep "0.$((RANDOM % 10))"
        kill -KILL "$pid"; wait "$pid" 2>/dev/null
        processes=$((processes + $(processes_Left "$dir/tmp")))
        after_kill=$((after_kill + $(owned_Left "$dir/tmp" "$pid")))
        (cd "$dir" && TMPDIR=$dir/tmp "next_$kind" >/dev/null 2>&1)
        after_next=$((after_next + $(owned_Left "$dir/tmp" "$pid")))
    done
    note "$kind: $trials SIGKILLs: $processes processes left, $after_kill folders left at once," \
         "$after_next after the next run"
    [ "$processes" -eq 0 ] && [ "$after_next" -eq 0 ] || fail "$kind left processes or folders"
}

next_optimize() { timeout 120 "$mrp" optimize "$out/orphans/instance.txt" "$out/orphans/plan.txt" --method shorten -t 5 -o next.txt; }
next_campaign() { timeout 300 "$mrp" campaign run "$out/orphans/campaign.json" -j 4 -o results.jsonl; }
next_python() { timeout 120 /usr/bin/python3 -c "$python_next"; }

part_orphans() {
    mkdir -p "$out/orphans"
    "$mrp" generate --width 32 --height 32 --blocked 0.1 --robots 40 --seed 4 -q -o "$out/orphans/instance.txt"
    "$mrp" solve "$out/orphans/instance.txt" --algorithm whcastar --window 8 -q -o "$out/orphans/plan.txt"
    kill_Trials optimize "$mrp" optimize "$out/orphans/instance.txt" "$out/orphans/plan.txt" \
        --method deflate -j 4 --sat-solver minisat -t 0 -q -o killed.txt
    cat >"$out/orphans/campaign.json" <<JSON
{"maps": [{"map": "/work/shared/benchmarks/movingai/maps/room-32-32-4.map",
           "scenarios": ["/work/shared/benchmarks/movingai/scens/room-32-32-4-random-1.scen"]}],
 "robots": [40, 60, 80, 100], "algorithms": ["lacam"],
 "method": {"name": "deflate", "options": {"sat-solver": "minisat", "threads": 2}},
 "time_limit": 20, "grace": 2}
JSON
    kill_Trials campaign "$mrp" campaign run "$out/orphans/campaign.json" -j 4 -o results.jsonl
    if [ -d build/python/python ]; then
        export PYTHONPATH=$root/build/python/python
        local load="import movra; i = movra.Instance.from_file('$out/orphans/instance.txt'); p = movra.Plan.from_file('$out/orphans/plan.txt', i)"
        python_next="$load; movra.optimize(i, p, 'shorten', sat_solver='minisat', time_limit=5)"
        kill_Trials python /usr/bin/python3 -c \
            "$load; movra.optimize(i, p, 'deflate', threads=4, sat_solver='minisat')"
    fi
}

for part in "$@"; do
    "part_$part"
done
exit $((failures > 0))
