#!/usr/bin/env bash
# Builds the program and starts the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
exec "$build/src/gui/kestravin" "$@"
