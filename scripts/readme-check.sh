#!/usr/bin/env bash
# Runs the README's commands as a new user types them: the main job, every
# example of the mrp command table in sequence (beside copies of the
# benchmark files they name), the mrp lines of the text (on a small instance
# inst.txt with a plan in sol.txt and plan.txt, the files they name), the
# deflation line on the main job's files, the example campaign and its
# report, the Python example, the Python module's build, tests and example
# script. Not run here: scripts/test.sh, fuzzing, Slurm, pip into ~/ (the
# test command covers those). Each command is bounded in time and memory.
#
# BENCHMARK: as for scripts/main-job.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
benchmark=${BENCHMARK:-../shared/benchmarks/movingai}
benchmark=$(cd "$benchmark" && pwd)
work=$root/build/readme
rm -rf "$work" && mkdir -p "$work"
export PATH="$root/build/release/tools:$PATH"
ulimit -v $((8 * 1024 * 1024))
failures=0

# run FOLDER COMMAND: one README command through the shell, bounded.
run() {
    local folder=$1 command=$2
    if (cd "$folder" && timeout 300 bash -c "$command" >"$work/last.log" 2>&1); then
        echo "ok:     $command"
    else
        echo "FAILED: $command"
        sed 's/^/        /' "$work/last.log" | tail -n 5
        failures=$((failures + 1))
    fi
}

# The indented mrp lines of the text, continuation lines joined; the
# campaign's and the cluster's come later or not at all.
text_Commands() {
    awk '/^    mrp / || joining { line = joining ? line " " $0 : $0; joining = /\\$/;
                                   if (!joining) { print line; line = "" } }' README.md |
        sed 's/^ *//; s/ *\\ */ /g; s/  *#.*$//' | grep -v -e 'campaign' -e '/shared/'
}

BENCHMARK=$benchmark run "$root" "bash scripts/main-job.sh"
cp "$benchmark/maps/room-32-32-4.map" "$benchmark/scens/room-32-32-4-random-1.scen" "$work/"
while IFS= read -r command; do
    run "$work" "$command"
done < <(sed -n 's/^| `[a-z-]*` | .* | `\(mrp [^`]*\)` |$/\1/p' README.md | grep -v '^mrp campaign')
# The text's lines name a small instance and a plan of it.
text=$work/text
mkdir -p "$text"
(cd "$text" && mrp generate --width 10 --height 10 --robots 8 --seed 1 -q -o inst.txt &&
    mrp solve inst.txt -q -o sol.txt && cp sol.txt plan.txt)
while IFS= read -r command; do
    case $command in
        *build/main-job*) run "$root" "$command" ;;
        *) run "$text" "$command" ;;
    esac
done < <(text_Commands)

# The campaign section's block, on the example manifest beside the benchmark.
ln -s "$root/docs" "$work/docs"
while IFS= read -r command; do
    run "$work" "$command"
done < <(sed -n '/^    mrp campaign run docs\/campaign-example.json/,/^$/p' README.md | sed 's/  *#.*$//; s/^    //' |
    grep '^mrp')

# Python: the build lines, the example block, the tests and the example script.
while IFS= read -r command; do
    run "$root" "$command"
done < <(grep -e '^    cmake -S . -B build/python' -e '^    cmake --build build/python' \
    -e '^    PYTHONPATH=build/python/python' README.md | sed 's/^    //')
sed -n '/^```python$/,/^```$/p' README.md | sed '1d;$d' >"$work/example.py"
run "$root" "PYTHONPATH=build/python/python /usr/bin/python3 $work/example.py && rm -f best.txt"

echo "$failures command(s) failed"
[ "$failures" -eq 0 ]
