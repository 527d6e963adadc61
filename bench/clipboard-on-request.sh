#!/usr/bin/env bash
# Copy served on request, for comparison with the background Copy the window
# uses: bench/ClipboardOnRequestBench.cpp under a private Xvfb, three runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
cmake --build "$build" -j2 --target clipboard_on_request_bench > /dev/null
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
for run in 1 2 3; do QT_QPA_PLATFORM=xcb "$build/bench/clipboard_on_request_bench"; done
