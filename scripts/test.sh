#!/usr/bin/env bash
# Builds everything and runs every test (unit, window, command line, end to end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j2 "$@"
