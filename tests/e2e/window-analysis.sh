#!/usr/bin/env bash
# The real program on a real X server: type a&!b, click Calculate, click the
# analysis button, copy the «Свойства» page that has the focus (Ctrl+A,
# Ctrl+C), read the X clipboard; click Exit and see both windows go.
# Usage: window-analysis.sh <path to kestravin>
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

start_x
start_program "$1"

calculate 'a&!b'
click $ANALYSIS

analysis=$(timeout 30 xdotool search --sync --onlyvisible --name '^Анализ функции' | head -n1) || fail "no analysis window"
[ -n "$analysis" ] || fail "no analysis window"
sleep 0.5
xdotool key --window "$analysis" --clearmodifiers ctrl+a ctrl+c
sleep 0.3

properties_are_copied() {
    local text
    text=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)
    grep -q 'Функция выполнима\. Наборов, на которых f = 1: 1 из' <<<"$text" &&
        grep -q 'Существенные переменные: A, B\.' <<<"$text"
}
if ! wait_for 50 properties_are_copied; then
    echo "clipboard holds:" >&2
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING >&2 || true
    fail "the clipboard does not hold the analysis of A&!B"
fi

# Without a window manager the new window may lie over the main one.
xdotool windowraise "$window"
sleep 0.3
click $EXIT
expect_program_end
xdotool search --onlyvisible --name '^Анализ функции' >/dev/null 2>&1 && fail "the analysis window outlived the program"
echo "PASS"
