#!/usr/bin/env bash
# Remakes docs/*.png, the README's pictures of the main window and of each tab
# of the analysis window, on a private X server (Xvfb) in the Fusion style.
# Usage: scripts/screenshots.sh   (builds first when needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
[ -x "$build/tools/screenshots/kestravin_screenshots" ] || cmake --build "$build" -j2 --target kestravin_screenshots
source "$root/tests/e2e/xsession.sh"
start_x 1280x1024x24
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion "$build/tools/screenshots/kestravin_screenshots" "$root/docs"
