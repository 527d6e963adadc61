#!/usr/bin/env bash
# The README's first command as a user runs it: scripts/run.sh installs and builds what is
# missing, then opens the main window on a real X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/xsession.sh"
start_x
QT_QPA_PLATFORM=xcb bash "$root/scripts/run.sh" > "$work/app.log" 2>&1 &
app_pid=$!
# Polled rather than xdotool --sync alone, so that a build that fails ends the wait at once.
for ((i = 0; i < 9000; i++)); do
    kill -0 "$app_pid" 2>/dev/null || fail "scripts/run.sh ended before any window opened"
    window=$(xdotool search --onlyvisible --name '^Kestravin$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "${window:-}" ] || fail "scripts/run.sh opened no window in 15 minutes"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended right after its window opened"
echo "scripts/run.sh opened the window «$(xdotool getwindowname "$window")»"
