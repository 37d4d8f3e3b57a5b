# The end-to-end scenarios; sourced by run_e2e.sh, which provides check,
# start_app, window_of, wait_window, wait_gone, pixel and board_xy.

HELP="Instructions for Settings utility"

# Clicks at a point of a window's client area.
click_in() {  # click_in WINDOW X Y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 0.3
}

# Start in the help window opens the pinned Base Address popup; Done closes it.
dismiss_help() {
    wait_window "$HELP" || return 1
    local help; help=$(window_of "$HELP")
    eval "$(xdotool getwindowgeometry --shell "$help")"
    click_in "$help" $((WIDTH / 2)) $((HEIGHT - 20))
    wait_window "Base Address" || return 1
    click_in "$(window_of 'Base Address')" 158 230
    wait_gone "Base Address"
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
    dismiss_help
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

scenario_help_and_start() {
    start_app || return 1
    check "the help window appears by itself" wait_window "$HELP"
    local help; help=$(window_of "$HELP")
    eval "$(xdotool getwindowgeometry --shell "$help")"
    click_in "$help" $((WIDTH / 2)) $((HEIGHT - 20))
    check "Start hides the help window" wait_gone "$HELP"
    check "Start opens the Base Address popup" wait_window "Base Address"
    kill "$APP_PID"
}

scenario_menu_and_next() {
    start_app || return 1
    measure_menu_height
    dismiss_help
    # Settings is the second menu; Base Address its second entry.
    xdotool mousemove $((WIN_X + 60)) $((WIN_Y + MENU_H / 2)) click 1; sleep 0.4
    xdotool key Down Down Return
    check "the menu entry opens the Base Address popup" wait_window "Base Address"
    click_in "$(window_of 'Base Address')" 96 230   # Next
    check "Next leads to the IRQ Level popup" wait_window "IRQ Level"
    check "and closes Base Address" wait_gone "Base Address"
    kill "$APP_PID"
}

scenario_type_base_address() {
    start_app || return 1
    measure_menu_height
    dismiss_help
    local base; base=$(board_xy 172 304)
    xdotool mousemove $base; wait_window "Base Address"; xdotool click 1; sleep 0.3
    local pop; pop=$(window_of "Base Address")
    click_in "$pop" 96 17               # the address field
    xdotool key End BackSpace BackSpace BackSpace BackSpace type 2a0
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$pop")"
    # The middle of each upright jumper (18x34 at 48+20n, 104): maroon when
    # the shunt is on, the grey body between the pins when off.
    local states="" n
    for n in 0 1 2 3 4; do
        case "$(pixel $((X + 48 + 20 * n + 9)) $((Y + 104 + 17)))" in
            128,0,0) states="${states}C" ;;
            128,128,128) states="${states}O" ;;
            *) states="${states}?" ;;
        esac
    done
    [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/base-2a0.png"
    check "typing 2a0 draws A5 open, A6 closed, A7 open, A8 closed, A9 open (got $states)" test "$states" = "OCOCO"
    kill "$APP_PID"
}

run_scenarios() {
    scenario_help_and_start
    scenario_menu_and_next
    scenario_type_base_address
    check "File > Exit ends the program with exit code 0" scenario_exit_from_menu
    scenario_circle_visits
}
