#!/usr/bin/env bash
# Copy served on request, for comparison with the background Copy the window
# uses: bench/ClipboardOnRequestBench.cpp under a private Xvfb, three runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
cmake --build "$build" -j2 --target clipboard_on_request_bench > /dev/null
source "$root/tests/e2e/xsession.sh"
start_x 1280x1024x24
for run in 1 2 3; do QT_QPA_PLATFORM=xcb "$build/bench/clipboard_on_request_bench"; done
