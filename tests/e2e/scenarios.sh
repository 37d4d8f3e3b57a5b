# The end-to-end scenarios; sourced by run_e2e.sh, which provides check,
# start_app, window_of, wait_window, wait_gone, pixel and board_xy.

close_help_if_shown() {
    local help
    help=$(window_of "Instructions for Settings utility")
    [ -n "$help" ] && xdotool windowunmap "$help" 2>/dev/null
    return 0
}

scenario_exit_from_menu() {
    start_app || return 1
    measure_menu_height
    # File is the first menu; E&xit its first entry.
    xdotool mousemove $((WIN_X + 15)) $((WIN_Y + MENU_H / 2)) click 1
    sleep 0.4
    xdotool key x
    local rc=1
    for _ in $(seq 50); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then wait "$APP_PID"; rc=$?; break; fi
        sleep 0.1
    done
    [ "$rc" -eq 0 ]
}

scenario_circle_visits() {
    start_app || return 1
    measure_menu_height
    local base photo inside
    base=$(board_xy 172 304)          # the Base Address circle's centre
    photo=$(board_xy 250 200)         # photograph away from every circle
    # Pointing at the circle opens its popup; back on the photograph it closes.
    xdotool mousemove $photo; sleep 0.3
    xdotool mousemove $base
    check "pointing opens the Base Address popup" wait_window "Base Address"
    xdotool mousemove $photo
    check "leaving to the photograph closes it" wait_gone "Base Address"
    # A click pins it.
    xdotool mousemove $base; wait_window "Base Address"; xdotool click 1; sleep 0.3
    xdotool mousemove $photo; sleep 0.5
    check "a click pins the popup" test -n "$(window_of 'Base Address')"
    local pop; pop=$(window_of "Base Address")
    eval "$(xdotool getwindowgeometry --shell "$pop")"
    POP_X=$X; POP_Y=$Y
    xdotool mousemove $((POP_X + 164)) $((POP_Y + 230)) click 1   # Done
    check "Done closes it" wait_gone "Base Address"
    # Straight from the circle into the popup: it stays until the pointer leaves it.
    xdotool mousemove $base; wait_window "Base Address"
    xdotool mousemove $((POP_X + 100)) $((POP_Y + 180)); sleep 0.5
    check "moving into the popup keeps it open" test -n "$(window_of 'Base Address')"
    xdotool mousemove 1200 40
    check "leaving the popup closes it" wait_gone "Base Address"
    kill "$APP_PID"
}

run_scenarios() {
    check "File > Exit ends the program with exit code 0" scenario_exit_from_menu
    scenario_circle_visits
}
