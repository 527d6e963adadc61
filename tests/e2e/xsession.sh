# Sourced by the scripts that drive the real program on a private X server:
# start_x starts Xvfb on a free display, start_program starts the program on
# it and finds its window; everything is stopped when the script exits.
# After start_program: app_pid, window, and X, Y of the window's client area.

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

# start_x [SCREEN]: SCREEN as Xvfb takes it, 1024x768x24 unless given.
start_x() {
    # The server picks a free display itself and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    wait_for 100 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"
}

start_program() {
    # The style fixes the width of the drop-down arrows, and so the places
    # that click uses.
    QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion "$1" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kestravin$' | head -n1) || fail "no window"
    [ -n "$window" ] || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 0.5
}

# Places in the window, from its layout: a 2-pixel border, then the tool bar
# (Calculate 35 wide with its arrow, Check 23, a separator 8, Copy 35, a
# separator 8, Analysis 23, a separator 8, About 23, Help 23, a separator 8,
# Exit 23), the expression box at 68, 29 and the grid from 55 down. Clicks go
# to the middle of a face.
readonly EXPRESSION_BOX="120 39" CALCULATE="13 13" COPY="79 13" ANALYSIS="122 13" EXIT="207 13" GRID_BODY="12 80"

click() {
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    sleep 0.3
}

# Waits up to 10 s for the program to end after Exit; fails unless it ended with 0.
# calculate TEXT [DELAY]: types TEXT into the expression box (DELAY ms a key,
# 50 unless given), lets the box settle, and clicks Calculate.
calculate() {
    click $EXPRESSION_BOX
    xdotool type --delay "${2:-50}" "$1"
    sleep 0.5
    click $CALCULATE
}

expect_program_end() {
    for ((i = 0; i < 100; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running after Exit"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
