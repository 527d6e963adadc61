#!/usr/bin/env bash
# Benchmark, not a test: the peak memory of the real program on a real X
# server after a 26-variable table is built and the grid is taken to its last
# row. Prints VmHWM and VmRSS of the process.
# Usage: window-memory.sh <path to kestravin>
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

start_x
start_program "$1"
echo "at start:      $(grep -E 'VmHWM|VmRSS' /proc/$app_pid/status | tr -s ' \n' ' ')"

calculate 'a&b|c^d&!e|(f^g)&h|i&(j^!k)|l&m^n|(o|p)&!q^r&s|t^(u&v)|w&!x^y|z' 5
click $GRID_BODY
xdotool key --delay 100 ctrl+End
sleep 1
echo "at last row:   $(grep -E 'VmHWM|VmRSS' /proc/$app_pid/status | tr -s ' \n' ' ')"

click $EXIT
expect_program_end
