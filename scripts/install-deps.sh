#!/usr/bin/env bash
# Installs, through apt-get, whatever of the toolkit's build and test
# requirements this Debian machine lacks. Safe to run again.
set -euo pipefail

packages=(cmake make g++ libgecode-dev libgtest-dev libbenchmark-dev minisat cadical libcadical-dev chromium "$@")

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
