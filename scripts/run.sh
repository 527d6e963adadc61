#!/usr/bin/env bash
# Builds the program and starts the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The command-line companion is built too: $build/src/cli/kestravin-cli --help" >&2
  exit 1
fi
exec "$build/src/gui/kestravin" "$@"
