#!/usr/bin/env bash
# End-to-end: starts the real program on its own Xvfb display and drives it
# with the pointer and keyboard as a user would. Prints "N passed, N failed".
set -uo pipefail
EXE=$1
WORK=$(mktemp -d)
trap 'kill $APP_PID $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"
unset QT_QPA_PLATFORM

passed=0
failed=0
check() {  # check NAME COMMAND...
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() {  # wait_window TITLE: true once a visible window has that title
    for _ in $(seq 60); do [ -n "$(window_of "$1")" ] && return 0; sleep 0.1; done
    return 1
}
wait_gone() {
    for _ in $(seq 40); do [ -z "$(window_of "$1")" ] && return 0; sleep 0.1; done
    return 1
}
# Pixel colour at a screen point, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

start_app() {
    "$EXE" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_window Setup || { echo "the Setup window never appeared"; cat "$WORK/app.log"; return 1; }
    MAIN=$(window_of Setup)
    eval "$(xdotool getwindowgeometry --shell "$MAIN")"
    WIN_X=$X; WIN_Y=$Y; WIN_W=$WIDTH; WIN_H=$HEIGHT
    sleep 1.0  # first paint and the help window's timer
}

# Board coordinates to screen: the board centres itself on the window's outer
# size; the menu bar sits above the client area.
MENU_H=${MENU_H:-0}
board_xy() {
    local bx=$((WIN_X + (WIN_W - 400) / 2 + $1)) by=$((WIN_Y + MENU_H + (WIN_H - 400) / 2 + $2))
    echo "$bx $by"
}
measure_menu_height() {
    # The first row below the window's top whose colour is the client's white.
    for dy in $(seq 10 40); do
        [ "$(pixel $((WIN_X + WIN_W - 5)) $((WIN_Y + dy)))" = "255,255,255" ] && { MENU_H=$dy; return; }
    done
    MENU_H=22
}

. "$(dirname "$0")/scenarios.sh"

run_scenarios

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
