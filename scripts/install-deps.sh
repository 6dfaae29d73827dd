#!/usr/bin/env bash
# Installs, through apt-get, whatever of the toolkit's build and test
# requirements this Debian machine lacks. Safe to run again.
set -euo pipefail

packages=(cmake make g++ clang libclang-rt-dev libgecode-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev
  minisat cadical libcadical-dev chromium pybind11-dev python3-dev python3-pytest python3-venv python3-pip "$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
