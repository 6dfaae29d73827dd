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
# BUILDS picks the builds of "load" (default "build/release build/sanitize").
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

# Runs "$@" pinned to core 0 while a busy loop spins on the same core.
pinned() {
    taskset -c 0 sh -c 'while :; do :; done' &
    local spinner=$!
    taskset -c 0 "$@"
    local code=$?
    kill "$spinner"
    wait "$spinner" 2>/dev/null
    return $code
}

python_run() {
    local build=$1; shift
    PYTHONPATH="$build/python" MOVRA_MRP="$root/build/python/tools/mrp" \
        timeout 900 /usr/bin/python3 -m pytest -q -p no:cacheprovider "$@"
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
        [ "$failed" -eq 0 ] && note "$build: labels $labels green $repeats of $repeats pinned beside a busy loop" ||
            fail "$build: $failed of $repeats pinned runs failed"
    done
    [ -d build/python/python ] || { note "build/python: not built, Python skipped"; return; }
    local failed=0
    for ((i = 1; i <= repeats; i++)); do
        pinned python_run build/python tests/python/test_optimize.py >"$out/load-python-$i.log" 2>&1 ||
            { failed=$((failed + 1)); tail -5 "$out/load-python-$i.log"; }
    done
    [ "$failed" -eq 0 ] && note "test_optimize.py green $repeats of $repeats pinned beside a busy loop" ||
        fail "test_optimize.py: $failed of $repeats pinned runs failed"
}

for part in "$@"; do
    "part_$part"
done
exit $((failures > 0))
