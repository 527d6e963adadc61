#!/usr/bin/env bash
# The real program on a real X server: type a&!b, click Calculate, click Copy,
# read the X clipboard, click Exit, and see the program end.
# Usage: window-clipboard.sh <path to kestravin>
set -euo pipefail

program=$1
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/app.log" ] && sed 's/^/  kestravin: /' "$work/app.log" >&2
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The server picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
wait_for 100 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"

# The style fixes the width of the drop-down arrows, and so the places below.
QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion "$program" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kestravin$' | head -n1) || fail "no window"
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y of the window's client area
sleep 0.5

# Places in the window, from its layout: a 2-pixel border, then the tool bar
# (Calculate 35 wide with its arrow, Check 23, a separator 8, Copy 35, a
# separator 8, About 23, Help 23, a separator 8, Exit 23) and the expression
# box at 68, 29. Clicks go to the middle of a button's face.
click() {
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    sleep 0.3
}
click 120 39                 # the expression box
xdotool type --delay 50 'a&!b'
sleep 0.3
click 13 13                  # Calculate
click 79 13                  # Copy

expected=$(printf 'A\tB\tA&!B\r\nЛ\tЛ\tЛ\r\nЛ\tИ\tЛ\r\nИ\tЛ\tИ\r\nИ\tИ\tЛ' | od -An -tx1)
clipboard_is_expected() {
    [ "$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING | od -An -tx1)" = "$expected" ]
}
if ! wait_for 50 clipboard_is_expected; then
    echo "clipboard holds:" >&2
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING | od -c >&2 || true
    fail "the clipboard does not hold the table"
fi

click 176 13                 # Exit
for ((i = 0; i < 100; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program is still running after Exit"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
