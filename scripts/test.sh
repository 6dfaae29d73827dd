#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a Release build,
# an AddressSanitizer+UndefinedBehaviorSanitizer build, and the threaded tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
configure_build_test() {
  local dir=$1 label=$2; shift 2
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" ${label:+-L "$label"})
}

configure_build_test build/release "" -DCMAKE_BUILD_TYPE=Release
configure_build_test build/sanitize "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_SANITIZE=ON -DMOVRA_BENCH=OFF
TSAN_OPTIONS="halt_on_error=1" configure_build_test build/tsan threads -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_TSAN=ON -DMOVRA_BENCH=OFF
