#!/usr/bin/env bash
# Installs what is missing, builds the toolkit and runs its executable.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target movra
./build/release/movra
