#!/usr/bin/env bash
# The analysis window's figures: the in-process benchmark at 26 variables
# (opening with «Свойства» filled, the first switch to each tab, a preview set
# into its view; medians of 5), then the real program's memory on a private X
# server: after a 26-variable Calculate with the window open on every tab, and
# while the minimisation of «Формы» runs.
# Usage: bench/analysis-window.sh   (builds what it needs in $KESTRAVIN_BUILD_DIR, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
cmake --build "$build" -j2 --target analysis_window_bench kestravin > /dev/null

echo "== In process, offscreen (Google Benchmark, median of 5)"
"$build/bench/analysis_window_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=console 2>&1 | grep -E "median"

source "$root/tests/e2e/xsession.sh"
start_x
start_program "$build/src/gui/kestravin"
memory() { grep -E 'VmHWM|VmRSS' /proc/$app_pid/status | tr -s ' \n' ' '; }

calculate "$(cat "$root/bench/expression-26.txt")" 5
sleep 1
echo "== The real program under Xvfb, 26 variables"
echo "after Calculate:              $(memory)"
click $ANALYSIS
analysis=$(timeout 30 xdotool search --sync --onlyvisible --name '^Анализ функции' | head -n1)
sleep 1
echo "analysis window open:         $(memory)"
# Ctrl+Tab through every tab and back to «Формы», where the searches run.
for _ in 1 2 3 4 5 6; do xdotool key --window "$analysis" ctrl+Tab; sleep 1; done
xdotool key --window "$analysis" ctrl+Tab ctrl+Tab
sleep 1
echo "every tab shown:              $(memory)"
sleep 8
echo "minimisation running (+9 s):  $(memory)"
sleep 25
echo "searches ended (+34 s):       $(memory)"
xdotool windowraise "$window"
sleep 0.3
click $EXIT
expect_program_end
