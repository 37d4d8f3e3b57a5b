# The end-to-end scenarios; sourced by run_e2e.sh, which provides check and
# the rig, and helpers.sh (start_app, window_of, wait_window, pixel, ...).

HELP="Instructions for Settings utility"

# Start in the help window opens the pinned Base Address popup; Done closes it.
dismiss_help() {
    wait_window "$HELP" || return 1
    local help; help=$(window_of "$HELP")
    client_geometry "$help"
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
    sleep 0.8
    xdotool key x
    local rc=1
    for _ in $(seq 50); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then wait "$APP_PID"; rc=$?; APP_PID=; break; fi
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
    client_geometry "$pop"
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
    check "the titles are the captions alone" eval 'title_is "$MAIN" Setup && title_is "$help" "$HELP"'
    check "both windows carry the 256-pixel icon" eval 'icon_is_256 "$MAIN" && icon_is_256 "$help"'
    client_geometry "$help"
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
    xdotool mousemove $((WIN_X + 60)) $((WIN_Y + MENU_H / 2)) click 1; sleep 0.8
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
    local states; states=$(base_jumpers "$pop")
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

# ---- On a desktop: a window manager's frames and title bars, at the rig's
# screen size.

re_escape() { sed 's/[][().*+?^$|\\{}]/\\&/g' <<<"$1"; }
popup_of() { window_of "$(re_escape "$1")"; }
wait_popup() { wait_window "$(re_escape "$1")"; }
press_in_popup() {  # press_in_popup POPUP BUTTON: Previous, Next or Done
    client_geometry "$1"
    local x
    case "$2" in
        Previous) x=35 ;;
        Next) x=$((WIDTH / 2)) ;;
        Done) x=$((WIDTH - 35)) ;;
    esac
    xdotool mousemove $((X + x)) $((Y + HEIGHT - 32)) click 1
    sleep 0.3
}
# A popup's title is its caption, and the whole of it, frame and title bar
# included, lies on the screen.
check_popup() {  # check_popup TITLE
    local tag="[${SCREEN_W}x${SCREEN_H}] \"$1\""
    wait_popup "$1" || { check "$tag popup opens" false; return; }
    local pop; pop=$(popup_of "$1")
    check "$tag popup's title is its caption" title_is "$pop" "$1"
    check "$tag popup lies wholly on the screen" eventually on_screen "$pop"
}

# Editing keys and clipboard chords in the address field ("300" at first):
# Home Delete gives "00", undo "300", cut and typing "2a0", pasting "300"
# back, End Backspace "30".
edit_base_address() {
    local pop=$1 seen=""
    click_in "$pop" 96 17
    xdotool key Home Delete; sleep 0.3; seen="$seen $(base_jumpers "$pop")"
    xdotool key ctrl+z; sleep 0.3; seen="$seen $(base_jumpers "$pop")"
    xdotool key ctrl+a ctrl+x type 2a0; sleep 0.3; seen="$seen $(base_jumpers "$pop")"
    xdotool key ctrl+a ctrl+v; sleep 0.3; seen="$seen $(base_jumpers "$pop")"
    xdotool key End BackSpace; sleep 0.3; seen="$seen $(base_jumpers "$pop")"
    [ "$seen" = " CCCCC CCCOO OCOCO CCCOO OCCCC" ] || { echo "     jumpers after each step:$seen"; return 1; }
}

scenario_desktop() {
    local size="[${SCREEN_W}x${SCREEN_H}]"
    start_app || { check "$size the program starts" false; return; }
    measure_menu_height
    check "$size the main window's title is its caption" title_is "$MAIN" "Setup"
    wait_window "$HELP"
    local help; help=$(window_of "$HELP")
    check "$size the help window's title is its caption" title_is "$help" "$HELP"
    check "$size the help window lies on the screen" eventually on_screen "$help"

    client_geometry "$help"
    click_in "$help" $((WIDTH / 2)) $((HEIGHT - 20))   # Start
    check_popup "Base Address"
    check "$size Delete, arrows, Backspace and the clipboard chords work in the address field" \
        edit_base_address "$(popup_of "Base Address")"
    # Next walks the settings circles and comes back to the start.
    local title prev="Base Address"
    for title in "IRQ Level" "DAC Range (CH1  CH2)" "Power Source Select" "DAC Range" "Base Address"; do
        press_in_popup "$(popup_of "$prev")" Next
        check_popup "$title"
        prev=$title
    done
    press_in_popup "$(popup_of "Base Address")" Done
    wait_popup "Base Address" && wait_gone "Base Address"

    # The information circles, from the Options menu.
    click_in "$MAIN" 20 $((MENU_H + 120))
    xdotool key alt+o Return
    prev=""
    for title in "Analog Outputs" "Power Connector" "Control and Status"; do
        [ -n "$prev" ] && press_in_popup "$(popup_of "$prev")" Next
        check_popup "$title"
        prev=$title
    done
    press_in_popup "$(popup_of "$prev")" Done
    wait_gone "$(re_escape "$prev")"

    click_in "$MAIN" 20 $((MENU_H + 120))
    xdotool key alt+h t
    wait_window "Technical Support"
    check "$size the support window's title is its caption" title_is "$(window_of "Technical Support")" "Technical Support"
    xdotool key Escape
    wait_gone "Technical Support"

    # Restoring the maximized main window (double click on its title bar)
    # gives its stored outer size, centred.
    xdotool mousemove $((SCREEN_W / 2)) $((WIN_Y / 2)) click --repeat 2 --delay 80 1
    check "$size the restored main window is 879 x 635 outside, centred" eventually restored_main_window
    kill "$APP_PID"
}

restored_main_window() {
    outer_geometry "$MAIN"
    local cx=$(((SCREEN_W - 879) / 2)) cy=$(((SCREEN_H - 635) / 2))
    [ "$OW" -eq 879 ] && [ "$OH" -eq 635 ] && [ $((OX - cx)) -ge -1 ] && [ $((OX - cx)) -le 1 ] &&
        [ $((OY - cy)) -ge -1 ] && [ $((OY - cy)) -le 1 ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY, centred would be $cx,$cy"; return 1; }
}

run_desktop_scenarios() {
    scenario_desktop
}

# ---- On a Wayland session.

# With XWayland the program runs on X11: its windows are X11 windows there.
scenario_wayland_with_xwayland() {
    rig_weston 1280x1024 xwayland || { check "weston with XWayland starts" false; return; }
    SCREEN_W=1280; SCREEN_H=1024
    XDG_SESSION_TYPE=wayland "$EXE" >"$RIG_DIR/app.log" 2>&1 &
    APP_PID=$!
    check "on a Wayland session with XWayland the main window is an X11 window" wait_window Setup
    check "and its title is its caption" title_is "$(window_of Setup)" "Setup"
    check "and the help window follows on X11" wait_window "$HELP"
    check "and nothing is said about Wayland" bash -c "! grep -q Wayland '$RIG_DIR/app.log'"
    kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=
    rig_stop
}

# Without an X display it runs on Wayland and says once what does not work,
# even where the session does not name itself (a compositor started by hand).
scenario_wayland_only() {
    rig_init
    rig_weston 1280x1024 || { check "weston starts" false; return; }
    "$EXE" >"$RIG_DIR/app.log" 2>&1 &
    APP_PID=$!
    sleep 3
    check "on Wayland alone the program runs" kill -0 "$APP_PID"
    check "and says once on standard error what will not work there" \
        test "$(grep -c 'running as a Wayland client' "$RIG_DIR/app.log")" = 1
    kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=
    rig_stop
}

run_wayland_scenarios() {
    scenario_wayland_with_xwayland
    scenario_wayland_only
}

