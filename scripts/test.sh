#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a Release build,
# an AddressSanitizer+UndefinedBehaviorSanitizer build, the threaded tests
# (label "threads") under ThreadSanitizer, and the Python module's tests
# (with Debian's interpreter, also under the sanitizers), ending with the
# module installed by pip into a virtual environment, offline; then a short
# run of every fuzz target; last, campaigns on a real one-node Slurm cluster.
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

configure build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_SANITIZE=ON -DMOVRA_BENCH=OFF \
  -DMOVRA_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3
cmake --build build/sanitize -j "$jobs"
run_tests build/sanitize

# Only the threaded test programs, and the Python module for its threaded
# tests, are built under ThreadSanitizer.
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVRA_TSAN=ON -DMOVRA_BENCH=OFF \
  -DMOVRA_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3
threaded=$(cmake --build build/tsan --target help | sed -n 's/^\.\.\. \(test_.*_mt_test\)$/\1/p')
cmake --build build/tsan -j "$jobs" --target $threaded _movra
TSAN_OPTIONS="halt_on_error=1" run_tests build/tsan -L threads

# The Python module, built as the README shows, tested with Debian's
# interpreter against this build's mrp.
configure build/python -DCMAKE_BUILD_TYPE=Release -DMOVRA_PYTHON=ON -DMOVRA_TESTS=OFF -DMOVRA_BENCH=OFF \
  -DPython_EXECUTABLE=/usr/bin/python3
cmake --build build/python -j "$jobs" --target _movra mrp
# A sanitizer's runtime must be loaded before the interpreter's own code
# (LD_PRELOAD); the tests drop it from the environment again, so that mrp,
# minisat and the stand-in solvers run as they are. --capture=sys lets
# sanitizer reports through to standard error.
python_tests() {
  local build=$1 preload=$2; shift 2
  LD_PRELOAD="$preload" PYTHONPATH="$build/python" MOVRA_MRP="$PWD/build/python/tools/mrp" /usr/bin/python3 -c '
import os, sys, pytest
os.environ.pop("LD_PRELOAD", None)
sys.exit(pytest.main(sys.argv[1:]))' -q -p no:cacheprovider --capture=sys "$@"
}
python_tests build/python "" tests/python
# Python itself is not instrumented: its leaks are not ours.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
  python_tests build/sanitize "$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)" tests/python
TSAN_OPTIONS="halt_on_error=1" python_tests build/tsan "$(g++ -print-file-name=libtsan.so)" tests/python/test_optimize.py

# pip install . as a user on Debian 12 runs it: into a virtual environment
# (the system's pip refuses other installs), with no package index.
rm -rf build/python-venv
/usr/bin/python3 -m venv --system-site-packages build/python-venv
build/python-venv/bin/pip install -q --no-index --config-settings build-dir="$PWD/build/python" .
build/python-venv/bin/python - <<'CHECK'
import movra
instance = movra.Instance.grid(8, 8, robots=4)
movra.verify(instance, movra.solve(instance))
print("pip installed", movra.__file__)
CHECK

bash scripts/fuzz.sh 25

bash scripts/slurm-cluster-test.sh build/release/tools/mrp
