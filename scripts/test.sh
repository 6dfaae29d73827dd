#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a Release build,
# an AddressSanitizer+UndefinedBehaviorSanitizer build, and the threaded tests
# (label "threads") under ThreadSanitizer; last, campaigns on a real one-node
# Slurm cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
}
run_tests() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@")
}

configure build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
run_tests build/release

configure build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_SANITIZE=ON -DMOVRA_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
run_tests build/sanitize

# Only the threaded test programs are built under ThreadSanitizer.
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_TSAN=ON -DMOVRA_BENCH=OFF
threaded=$(cmake --build build/tsan --target help | sed -n 's/^\.\.\. \(test_.*_mt_test\)$/\1/p')
cmake --build build/tsan -j "$jobs" --target $threaded
TSAN_OPTIONS="halt_on_error=1" run_tests build/tsan -L threads

bash scripts/slurm-cluster-test.sh build/release/tools/mrp
