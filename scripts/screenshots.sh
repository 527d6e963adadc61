#!/usr/bin/env bash
# Remakes docs/*.png, the README's pictures of the main window and of each tab
# of the analysis window, on a private X server (Xvfb) in the Fusion style.
# Usage: scripts/screenshots.sh   (builds first when needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
[ -x "$build/tools/screenshots/kestravin_screenshots" ] || cmake --build "$build" -j2 --target kestravin_screenshots
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion "$build/tools/screenshots/kestravin_screenshots" "$root/docs"
