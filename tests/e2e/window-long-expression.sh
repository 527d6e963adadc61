#!/usr/bin/env bash
# Benchmark, not a test: the real program on a real X server with a 10 MB
# expression pasted into its box. Prints the share of a core the program takes
# while it sits idle with the box focused (the caret blinking), and while the
# grid is scrolled row by row with the expression's column in view.
# Usage: window-long-expression.sh <path to kestravin>
# KESTRAVIN_EXPRESSION_BYTES sets another size.
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

# CPU time of the program so far, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
# The share of one core over the command after it, in per cent.
share() {
    local before after start end
    before=$(ticks)
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.1f %% of a core over %.1f s\n", 100 * t / hz / (e - s), e - s }'
}
# Waits until the program has used no CPU for half a second.
settle() {
    local last
    last=$(ticks)
    for ((i = 0; i < 600; i++)); do
        sleep 0.5
        [ "$(ticks)" = "$last" ] && return 0
        last=$(ticks)
    done
}

start_x
start_program "$1"

term='(A&B|C^!D)&(E|F^G&H)'
bytes=${KESTRAVIN_EXPRESSION_BYTES:-10000000}
awk -v t="$term" -v n=$((bytes / (${#term} + 1) + 1)) \
    'BEGIN { for (i = 0; i < n; i++) printf "%s%s", (i ? "|" : ""), t }' > "$work/expression"
xclip -selection clipboard -i "$work/expression" 2>/dev/null

click $EXPRESSION_BOX
start=$(date +%s.%N)
xdotool key ctrl+v
settle
echo "pasting $(stat -c %s "$work/expression") bytes: $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f s", e - s - 0.5 }')"
echo "idle, the box focused:   $(share sleep 5)"

start=$(date +%s.%N)
xdotool mousemove --sync $((X + 13)) $((Y + 13)) click 1
settle
click $GRID_BODY
echo "Calculate:              $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f s", e - s - 0.5 }')"
echo "50 rows scrolled, 10 a second: $(share xdotool key --delay 100 --repeat 50 Down)"

click $EXIT
expect_program_end
