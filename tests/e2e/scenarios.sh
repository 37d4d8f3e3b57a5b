# The end-to-end scenarios; sourced by run_e2e.sh, which provides check and
# the rig, and helpers.sh (start_app, window_of, wait_window, pixel, ...).
# A scenario's every step that can fail is a check: a program that does not
# start fails each scenario that starts it.

# start_scenario NAME: starts the program for the scenario NAME. On a rig
# with a window manager the scenario counts only when the manager frames the
# main window.
start_scenario() {
    check "$1: the program starts and shows its main and help windows" start_app || return 1
    [ -z "${RIG_WM:-}" ] || check "$1: $RIG_WM manages the main window" eventually wm_manages "$MAIN"
}

# run_each SCENARIO...: runs the scenarios in turn. One that gives up without
# a failed check of its own fails too, so none can pass by not running.
run_each() {
    local s before
    for s in "$@"; do
        before=$failed
        if ! "$s" && [ "$failed" -eq "$before" ]; then
            check "$s ran to its end" false
        fi
    done
    stop_app
}

# Start in the help window opens the pinned Base Address popup; Done closes it.
dismiss_help() {
    press_start
    wait_window "Base Address" || return 1
    click_in "$(window_of 'Base Address')" 158 230
    wait_gone "Base Address"
}

scenario_exit_from_menu() {
    start_scenario "File > Exit" || return
    measure_menu_height
    # File is the first menu; E&xit its first entry.
    check "File > Exit: clicking File opens its menu" open_menu 15 || return
    xdotool key x
    check "File > Exit ends the program with exit code 0" app_exits_cleanly
}

scenario_circle_visits() {
    start_scenario "circle visits" || return
    measure_menu_height
    check "circle visits: Start and Done dismiss the help window and the popup" dismiss_help || return
    local base photo
    base=$(board_xy 172 304)  # the Base Address circle's centre
    photo=$(board_xy 250 200) # photograph away from every circle
    # Pointing at the circle opens its popup; back on the photograph it closes.
    xdotool mousemove $photo mousemove $base
    check "pointing opens the Base Address popup" wait_window "Base Address"
    xdotool mousemove $photo
    check "leaving to the photograph closes it" wait_gone "Base Address"
    # A click pins it: it stays when the pointer leaves the circle.
    xdotool mousemove $base
    wait_window "Base Address"
    xdotool click 1 mousemove $photo
    check "a click pins the popup" stays_shown "Base Address" 0.5
    local pop; pop=$(window_of "Base Address")
    client_geometry "$pop"
    local pop_x=$X pop_y=$Y
    xdotool mousemove $((pop_x + 164)) $((pop_y + 230)) click 1 # Done
    check "Done closes it" wait_gone "Base Address"
    # Straight from the circle into the popup: it stays until the pointer leaves it.
    xdotool mousemove $base
    wait_window "Base Address"
    xdotool mousemove $((pop_x + 100)) $((pop_y + 180))
    check "moving into the popup keeps it open" stays_shown "Base Address" 0.5
    xdotool mousemove 1200 40
    check "leaving the popup closes it" wait_gone "Base Address"
}

scenario_help_and_start() {
    start_scenario "help window" || return
    local help; help=$(window_of "$HELP")
    check "the titles are the captions alone" eval 'title_is "$MAIN" Setup && title_is "$help" "$HELP"'
    check "both windows carry the 256-pixel icon" eval 'icon_is_256 "$MAIN" && icon_is_256 "$help"'
    press_start
    check "Start hides the help window" wait_gone "$HELP"
    check "Start opens the Base Address popup" wait_window "Base Address"
}

scenario_menu_and_next() {
    start_scenario "Settings menu" || return
    measure_menu_height
    check "Settings menu: Start and Done dismiss the help window and the popup" dismiss_help || return
    # Settings is the second menu; Base Address its second entry.
    check "Settings menu: clicking Settings opens its menu" open_menu 60 || return
    xdotool key Down Down Return
    check "the menu entry opens the Base Address popup" wait_window "Base Address" || return
    click_in "$(window_of 'Base Address')" 96 230 # Next
    check "Next leads to the IRQ Level popup" wait_window "IRQ Level"
    check "and closes Base Address" wait_gone "Base Address"
}

scenario_type_base_address() {
    start_scenario "typing an address" || return
    measure_menu_height
    check "typing an address: Start and Done dismiss the help window and the popup" dismiss_help || return
    local base; base=$(board_xy 172 304)
    xdotool mousemove $base
    wait_window "Base Address" || return
    xdotool click 1
    local pop; pop=$(window_of "Base Address")
    click_in "$pop" 96 17 # the address field
    check "a click in the address field gives its popup the keyboard" wait_focus "$pop" || return
    xdotool key End BackSpace BackSpace BackSpace BackSpace key --delay 40 2 a 0
    check "typing 2a0 draws A5 open, A6 closed, A7 open, A8 closed, A9 open" eventually jumpers_read "$pop" OCOCO
    if [ -n "${E2E_SHOTS:-}" ]; then import -window root "$E2E_SHOTS/base-2a0.png"; fi
}

# field_reads_valid POPUP: the address field's background, right of its text,
# is the window colour (white) of a text that is an address, not the panel's
# grey of one that is not.
field_reads_valid() {
    local seen; seen=$(strip_in "$1" 115 17 1 1 | awk '{ print $2 }')
    [ "$seen" = "255,255,255" ] || { echo "     the address field is $seen, not white"; return 1; }
}

# Characters that come by other routes than a plain key meet the address
# field's filter like typed ones: chords with Alt that nothing takes, and
# the characters a dead key composes (a layout with dead keys; Qt gets them
# from its input method as commits). 2, Alt+G, Alt+Z, dead acute a, dead
# circumflex e, Alt+A, 0 give "2A0"; one refused character let through would
# leave the field grey and the jumpers at 300. Alt+H still opens Help from
# the main window, with the same keyboard.
scenario_dead_keys_and_chords() {
    start_scenario "dead keys and chords" || return
    measure_menu_height
    check "dead keys and chords: Start and Done dismiss the help window and the popup" dismiss_help || return
    check "the keyboard takes a layout with dead keys (us, variant intl)" setxkbmap us -variant intl || return
    local base; base=$(board_xy 172 304)
    xdotool mousemove $base
    wait_window "Base Address" || return
    xdotool click 1
    local pop; pop=$(window_of "Base Address")
    click_in "$pop" 96 17
    check "a click in the address field gives its popup the keyboard" wait_focus "$pop" || return
    xdotool key End BackSpace BackSpace BackSpace key --delay 40 2 alt+g alt+z dead_acute a dead_circumflex e alt+a 0
    check "2, Alt+G, Alt+Z, dead acute a, dead circumflex e, Alt+A, 0 draw 2A0: OCOCO" eventually jumpers_read "$pop" OCOCO
    check "and the field holds an address (white)" field_reads_valid "$pop"
    if [ -n "${E2E_SHOTS:-}" ]; then import -window root "$E2E_SHOTS/base-dead-keys.png"; fi
    click_in "$MAIN" 20 $((MENU_H + 120))
    check "a click gives the main window the keyboard" wait_focus "$MAIN" &&
        xdotool key alt+h && check "Alt+H opens the Help menu with that layout" wait_menu
    xdotool key Escape
    setxkbmap us
}

# Qt's own command-line options change nothing and are not mentioned: the
# caption stays "Setup" (no -qwindowtitle), the program stays on this
# display and platform (no -display, -platform), the menu bar is not
# mirrored (no -reverse: File is still the first menu, and its E&xit ends
# the program).
QT_OPTIONS=(-qwindowtitle Hello -reverse -platform offscreen -display :4711 -style windows
    -stylesheet /nonexistent.qss -qwindowgeometry 200x100+5+5 -geometry 200x100 -title Hello -name hello
    -session 0 -platformtheme gtk3 -nograb -sync --help extra)
scenario_qt_options() {
    check "with Qt's options the program starts and shows its main and help windows" start_app "${QT_OPTIONS[@]}" || return
    [ -z "${RIG_WM:-}" ] || check "Qt options: $RIG_WM manages the main window" eventually wm_manages "$MAIN"
    check "with Qt's options the main window's title is still Setup" title_is "$MAIN" Setup
    check "and nothing on its output names them" eval '! grep -i -E "hello|qss|reverse|option|argument|style|offscreen|4711" "$RIG_DIR/app.log"'
    measure_menu_height
    check "with -reverse given, File is still the first menu" open_menu 15 || return
    xdotool key x
    check "and its Exit ends the program with exit code 0" app_exits_cleanly
}

# shot_with_settings_menu FILE: the screen, with the main and help windows
# and the Settings menu open (its texts are in the font the program gives no
# control of its own), into FILE; the menu is closed again.
shot_with_settings_menu() {
    measure_menu_height
    open_menu 60 || return 1
    import -window root "$1"
    xdotool key Escape
}

# Debian's GTK platform theme for Qt, which Qt takes on GNOME and the other
# GTK desktops once it is installed, changes nothing the program shows: the
# screen with its windows and a menu open is the same to the pixel as with
# Qt's own theme.
scenario_gtk_theme_looks_the_same() {
    start_scenario "Qt's own theme" || return
    check "with Qt's own theme the Settings menu opens" shot_with_settings_menu "$RIG_DIR/own-theme.png" || return
    stop_app
    XDG_CURRENT_DESKTOP=GNOME start_scenario "GTK's platform theme" || return
    check "Qt loads GTK's platform theme (tools/bootstrap.sh installs it)" grep -q /libqgtk3.so "/proc/$APP_PID/maps"
    check "with GTK's theme the Settings menu opens" shot_with_settings_menu "$RIG_DIR/gtk-theme.png" || return
    local differ
    differ=$(compare -metric AE "$RIG_DIR/own-theme.png" "$RIG_DIR/gtk-theme.png" null: 2>&1)
    check "the screen is the same with both themes (pixels that differ: $differ)" test "$differ" = 0
}

run_scenarios() {
    run_each scenario_help_and_start scenario_menu_and_next scenario_type_base_address scenario_exit_from_menu \
        scenario_circle_visits scenario_dead_keys_and_chords scenario_qt_options
}

# ---- Without a display server.

# A free display number: no server's socket or lock file.
free_display() {
    local n
    for n in $(seq 4711 4999); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return 0; }
    done
    return 1
}

# DISPLAY names a display where no X server runs, and there is no Wayland
# display: one line naming that display, exit code 1, no abort.
scenario_display_without_server() {
    local display rc out="$RIG_DIR/no-server"
    display=$(free_display) || { check "a free display number is found" false; return; }
    (unset WAYLAND_DISPLAY QT_QPA_PLATFORM; DISPLAY=$display exec timeout 60 "$EXE") >"$out.stdout" 2>"$out.stderr"
    rc=$?
    check "with DISPLAY=$display where no server runs the program exits with code 1 (got $rc)" test "$rc" -eq 1
    check "and says so in one line on standard error that names $display" one_line_naming "$out.stderr" "$display"
}
one_line_naming() {  # one_line_naming FILE TEXT
    local n; n=$(wc -l <"$1")
    [ "$n" -eq 1 ] && grep -qF -- "$2" "$1" && return 0
    echo "     standard error had $n lines:"
    sed 's/^/     | /' "$1" | head -10
    return 1
}

# ---- On a desktop: a window manager's frames and title bars, at the rig's
# screen size. DESK tags the checks with the window manager and the size.

re_escape() { sed 's/[][().*+?^$|\\{}]/\\&/g' <<<"$1"; }
popup_of() { window_of "$(re_escape "$1")"; }
wait_popup() { wait_window "$(re_escape "$1")"; }
wait_popup_gone() { wait_gone "$(re_escape "$1")"; }
press_in_popup() {  # press_in_popup POPUP BUTTON: Previous, Next or Done
    client_geometry "$1"
    local x
    case "$2" in
    Previous) x=35 ;;
    Next) x=$((WIDTH / 2)) ;;
    Done) x=$((WIDTH - 35)) ;;
    esac
    xdotool mousemove $((X + x)) $((Y + HEIGHT - 32)) click 1
}

# The client area each popup's layout gives it, whatever the frame around it.
declare -A POPUP_CLIENT=(
    ["Base Address"]=193x262 ["IRQ Level"]=257x305 ["DAC Range"]=217x202 ["DAC Range (CH1  CH2)"]=217x202
    ["Power Source Select"]=194x198 ["Analog Outputs"]=193x118 ["Power Connector"]=209x118
    ["Control and Status"]=193x118)
# Where each popup stood, frame included, "LEFT TOP WIDTH HEIGHT" by
# "$DESK TITLE": the one-monitor places the two-monitor scenario compares with.
declare -A PLACES=()

# visit_popups FN [menu]: opens the eight popups as a user walks through them:
# Start in the help window (or, with "menu", the Settings menu), Next through
# the settings circles and back to the first, then the information circles
# from the Options menu. Each is pinned. Calls FN TITLE on each popup once it
# is open.
visit_popups() {
    local fn=$1 title prev="Base Address"
    if [ "${2:-}" = menu ]; then
        # The help window is gone: the Settings menu's second entry.
        click_in "$MAIN" 20 $((MENU_H + 120))
        check "$DESK a click gives the main window the keyboard" wait_focus "$MAIN" || return 1
        xdotool key alt+s
        check "$DESK Alt+S opens the Settings menu" wait_menu || return 1
        xdotool key Down Return
        check "$DESK Settings > Base Address opens its popup" wait_popup "Base Address" || return 1
    else
        press_start
        check "$DESK Start opens the Base Address popup" wait_popup "Base Address" || return 1
    fi
    "$fn" "Base Address"
    for title in "IRQ Level" "DAC Range (CH1  CH2)" "Power Source Select" "DAC Range"; do
        press_in_popup "$(popup_of "$prev")" Next
        check "$DESK Next opens the \"$title\" popup" wait_popup "$title" || return 1
        "$fn" "$title"
        prev=$title
    done
    press_in_popup "$(popup_of "$prev")" Next
    check "$DESK Next on the last settings popup comes back to Base Address" \
        eval 'wait_popup "Base Address" && wait_popup_gone "$prev"' || return 1
    press_in_popup "$(popup_of "Base Address")" Done
    wait_popup_gone "Base Address" || return 1

    # The information circles, from the Options menu.
    click_in "$MAIN" 20 $((MENU_H + 120))
    check "$DESK a click gives the main window the keyboard" wait_focus "$MAIN" || return 1
    xdotool key alt+o
    check "$DESK Alt+O opens the Options menu" wait_menu || return 1
    xdotool key Return
    prev=""
    for title in "Analog Outputs" "Power Connector" "Control and Status"; do
        [ -n "$prev" ] && press_in_popup "$(popup_of "$prev")" Next
        check "$DESK the \"$title\" popup opens" wait_popup "$title" || return 1
        "$fn" "$title"
        prev=$title
    done
    press_in_popup "$(popup_of "$prev")" Done
    wait_popup_gone "$prev"
}

# A popup's title is its caption, its client area is its layout's, and the
# whole of it, frame and title bar included, lies on the screen.
check_popup() {  # check_popup TITLE
    local tag="$DESK \"$1\"" pop; pop=$(popup_of "$1")
    check "$tag popup's title is its caption" title_is "$pop" "$1"
    check "$tag popup's client area is ${POPUP_CLIENT[$1]}, widened to the smallest outer size" \
        eventually popup_client_right "$1" "$pop"
    check "$tag popup lies wholly on the screen" eventually on_screen "$pop"
    [ -z "${PANELS:-}" ] || check "$tag popup lies wholly in the work area, off the panels" \
        eventually inside "$pop" $PANELS
    outer_geometry "$pop"
    PLACES["$DESK $1"]="$OX $OY $OW $OH"
    if [ -n "${SHOWING:-}" ]; then note_place "$1"; fi
}

# The client size a popup's layout gives it under the frame it has: its
# contents' size, widened or made taller where the frame and title bar
# included it would be less than 194 x 122 (a frame without side borders
# makes a 193-wide client 194 wide).
popup_client_expected() {  # popup_client_expected TITLE POPUP: prints WIDTHxHEIGHT
    local w=${POPUP_CLIENT[$1]%x*} h=${POPUP_CLIENT[$1]#*x}
    frame_extents "$2"
    [ $((w + FL + FR)) -lt 194 ] && w=$((194 - FL - FR))
    [ $((h + FT + FB)) -lt 122 ] && h=$((122 - FT - FB))
    echo "${w}x${h}"
}
popup_client_right() { client_size_is "$2" "$(popup_client_expected "$1" "$2")"; }

# ---- A popup shown again comes back to the very rectangle it first had,
# frame included, to the pixel, however it is shown: pinned (the menus, Next)
# or by pointing at its circle.

# The popups in the order visit_popups opens them, and the centre of the
# circle of each (the first of a link group), in board coordinates.
POPUP_TITLES=("Base Address" "IRQ Level" "DAC Range (CH1  CH2)" "Power Source Select" "DAC Range" "Analog Outputs"
    "Power Connector" "Control and Status")
declare -A CIRCLE=(
    ["Base Address"]="172 304" ["IRQ Level"]="356 224" ["DAC Range"]="188 96" ["DAC Range (CH1  CH2)"]="100 28"
    ["Power Source Select"]="115 352" ["Analog Outputs"]="32 184" ["Power Connector"]="90 372"
    ["Control and Status"]="372 96")

# note_place TITLE: prints where the Base Address popup stands at this
# showing, for the record of the run.
note_place() {
    [ "$1" = "Base Address" ] || return 0
    outer_geometry "$(popup_of "$1")"
    echo "     \"$1\" showing $SHOWING: outer ${OW}x${OH} at $OX,$OY, client ${WIDTH}x${HEIGHT}"
}
popup_where_it_was() {  # popup_where_it_was TITLE
    local ref=${PLACES["$DESK $1"]:-}
    [ -n "$ref" ] || { echo "     no first place of \"$1\""; return 1; }
    outer_geometry "$(popup_of "$1")"
    [ "$OX $OY $OW $OH" = "$ref" ] || { echo "     outer ${OW}x${OH} at $OX,$OY; first ${ref// /,}"; return 1; }
}
check_popup_again() {  # check_popup_again TITLE
    check "$DESK \"$1\" popup, shown again pinned (showing $SHOWING), stands where it first stood" \
        eventually popup_where_it_was "$1"
    note_place "$1"
}
# in_rect X Y "LEFT TOP WIDTH HEIGHT"
in_rect() {
    local rx ry rw rh
    read -r rx ry rw rh <<<"$3"
    [ "$1" -ge "$rx" ] && [ "$1" -lt $((rx + rw)) ] && [ "$2" -ge "$ry" ] && [ "$2" -lt $((ry + rh)) ]
}
# away_point: prints "X Y", a corner of the main window's client area that
# no popup covers (as the popups first stood).
away_point() {
    local xy title covered
    for xy in "$((WIN_X + 4)) $((WIN_Y + MENU_H + 4))" "$((WIN_X + WIN_W - 5)) $((WIN_Y + MENU_H + 4))" \
        "$((WIN_X + 4)) $((WIN_Y + WIN_H - 25))" "$((WIN_X + WIN_W - 5)) $((WIN_Y + WIN_H - 25))"; do
        covered=
        for title in "${POPUP_TITLES[@]}"; do
            in_rect $xy "${PLACES["$DESK $title"]:-0 0 0 0}" && covered=1
        done
        [ -z "$covered" ] && { echo "$xy"; return 0; }
    done
    echo "     every corner of the main window lies under a popup"
    return 1
}
# hover_popups: points at each popup's circle from a point away from every
# popup and circle, checks the popup's rectangle, and moves away again. A
# popup that opens over its own circle opens under the pointer, which then
# leaves the circle into the popup: the popup stays while the pointer is in
# it and closes once it has left, whether or not the window system ever told
# the popup the pointer came in. UNDER_POINTER counts those popups.
hover_popups() {
    local away title circle
    away=$(away_point) || { check "$DESK a point of the main window lies outside every popup" false; return 1; }
    UNDER_POINTER=0
    for title in "${POPUP_TITLES[@]}"; do
        circle=$(board_xy ${CIRCLE[$title]})
        xdotool mousemove $away
        xdotool mousemove $circle
        check "$DESK pointing at its circle shows the \"$title\" popup again (showing $SHOWING)" \
            wait_popup "$title" || return 1
        check "$DESK the \"$title\" popup stands where it first stood" eventually popup_where_it_was "$title"
        note_place "$title"
        if in_rect $circle "${PLACES["$DESK $title"]}"; then
            UNDER_POINTER=$((UNDER_POINTER + 1))
            check "$DESK the \"$title\" popup, opened under the pointer, stays while the pointer is in it" \
                stays_shown "$title" 0.5
            xdotool mousemove $away
            check "$DESK and closes once the pointer has left it" wait_popup_gone "$title" || return 1
        else
            xdotool mousemove $away
            check "$DESK leaving the circle closes the \"$title\" popup" wait_popup_gone "$title" || return 1
        fi
    done
}

# A popup the user moved over its own circle opens under the pointer the
# next time the circle is pointed at; the pointer then leaves the circle into
# the popup, which stays while the pointer is in it and closes once it has
# left, though the window system never told it the pointer came in.
popup_under_the_pointer() {
    local title="Control and Status" away circle pop
    away=$(away_point) || { check "$DESK a point of the main window lies outside every popup" false; return 1; }
    circle=$(board_xy ${CIRCLE[$title]})
    xdotool mousemove $away mousemove $circle click 1
    check "$DESK a click on its circle pins the \"$title\" popup" wait_popup "$title" || return 1
    pop=$(popup_of "$title")
    read -r cx cy <<<"$circle"
    xdotool windowmove "$pop" $((cx - 30)) $((cy - 30))
    check "$DESK the \"$title\" popup moves over its circle" eventually client_covers "$pop" "$cx" "$cy" || return 1
    press_in_popup "$pop" Done
    check "$DESK Done closes it" wait_popup_gone "$title" || return 1
    xdotool mousemove $away
    xdotool mousemove $circle
    check "$DESK pointing at the circle opens the \"$title\" popup under the pointer" wait_popup "$title" || return 1
    check "$DESK it stays while the pointer is in it" stays_shown "$title" 0.5 || return 1
    xdotool mousemove $away
    check "$DESK it closes once the pointer has left it" wait_popup_gone "$title"
}
client_covers() {  # client_covers WIN X Y: the point lies in the window's own area
    client_geometry "$1"
    in_rect "$2" "$3" "$X $Y $WIDTH $HEIGHT" || { echo "     own area ${WIDTH}x${HEIGHT} at $X,$Y"; return 1; }
}

# Each popup four times: pinned, by pointing, pinned, by pointing.
popups_four_times() {
    SHOWING=1
    visit_popups check_popup || return 1
    SHOWING=2
    hover_popups || return 1
    SHOWING=3
    visit_popups check_popup_again menu || return 1
    SHOWING=4
    hover_popups
}

# desk_start NAME: starts the program on the rig's desktop; the scenario
# counts only when a window manager frames its main window.
desk_start() {
    DESK="[$RIG_WM ${SCREEN_W}x${SCREEN_H}]"
    check "$DESK $1: the program starts and shows its main and help windows" start_app || return 1
    check "$DESK the window manager manages the main window" eventually wm_manages "$MAIN" || return 1
    main_geometry
    measure_menu_height
}

# ---- What the screen shows. A compositing window manager shows its own copy
# of a window, which it takes when the window tells it it drew; a look the
# program drew must reach the screen (the root window, read through the
# compositor) as the window itself holds it.

# The Base Address circle: 57 x 33 at 144, 288 on the board. Its pixel (4, 16)
# lies on the ring's peak, which the glow draws with a white core: there the
# glow is (255, 255, 182) whatever the photograph beneath.
BASE_CIRCLE="144 288 57 33"
GLOW_PIXEL="255,255,182"

# active_window_is WIN: the window manager names WIN its active window.
active_window_is() {
    local active
    active=$(xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$active" ] && [ $((active)) -eq $(($1)) ] || { echo "     the active window is ${active:-none}, not $(printf '0x%x' "$1")"; return 1; }
}
# own_pixels WIN X Y WIDTH HEIGHT: the window's own pixels of that strip of
# its area, as strip prints them.
own_pixels() {
    import -window "$1" -crop "$4x$5+$2+$3" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2 \3,\4,\5/p'
}
# screen_shows_glow: the Base Address circle glows in the main window's own
# pixels, and the screen shows those pixels along the circle's middle row.
# A compositor lays the shadows of the windows nearby over the window, which
# darkens it a little (Breeze's shadow of the help window by 7 % there): each
# channel on the screen may lie up to 15 % below the window's own. The
# medium look lies far further off the glow on the ring (blue 8 against 182).
screen_shows_glow() {
    local bx by w h cx cy own seen
    read -r bx by w h <<<"$BASE_CIRCLE"
    read -r cx cy < <(board_xy "$bx" $((by + h / 2)))
    own=$(own_pixels "$MAIN" $((cx - WIN_X)) $((cy - WIN_Y)) "$w" 1)
    [ "$(sed -n 's/^4,0 //p' <<<"$own")" = "$GLOW_PIXEL" ] ||
        { echo "     the window's own pixel (4, 16) of the circle is $(sed -n 's/^4,0 //p' <<<"$own"), not the glow"; return 1; }
    seen=$(screen_strip "$cx" "$cy" "$w" 1)
    paste -d' ' <(echo "$own") <(echo "$seen") | awk -F'[ ,]' '
        NF != 10 || $1 != $6 { bad = 1; exit }
        { for (i = 3; i <= 5; i++) if ($(i + 5) > $i + 6 || $(i + 5) < 0.85 * $i - 6) { bad = 1; exit } }
        END { exit bad }' ||
        { echo "     the screen shows $(sed -n 's/^4,0 //p' <<<"$seen") at the circle's pixel (4, 16), the window $(sed -n 's/^4,0 //p' <<<"$own")"; return 1; }
}
# screen_strip X Y WIDTH HEIGHT: as strip, read from what the compositor
# shows: the root window, or where a rootless XWayland has none, GNOME
# Shell's own screenshot (gnome-screenshot asks the shell for it).
screen_strip() {
    if [ -z "${RIG_ROOTLESS:-}" ]; then
        strip "$@"
    else
        local shot="$RIG_DIR/screen.png"
        rm -f "$shot"
        gnome-screenshot -f "$shot" 2>/dev/null && [ -s "$shot" ] || return 1
        convert "$shot" -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null |
            sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2 \3,\4,\5/p'
    fi
}
# The screen can be read: the root window, or GNOME Shell's screenshot.
screen_readable() { [ -z "${RIG_ROOTLESS:-}" ] || { [ "${RIG_WM:-}" = gnome-shell-wayland ] && command -v gnome-screenshot >/dev/null; }; }

# glow_reaches_screen: polls screen_shows_glow for two seconds at most, and
# says how long after the popup became active the screen showed the glow.
glow_reaches_screen() {
    local start=${EPOCHREALTIME//[.,]/} end
    end=$((start + 2000000))
    while [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ]; do
        if screen_shows_glow >/dev/null; then
            echo "     the screen showed the glow $(((${EPOCHREALTIME//[.,]/} - start) / 1000)) ms after the popup was active"
            return 0
        fi
        sleep 0.02
    done
    screen_shows_glow
}

# Right after start-up, with the help window active, pointing at the Base
# Address circle opens its popup, which becomes the active window: the
# circle glows on the screen as in the window, and again at the next
# showing. Where the screen cannot be read (a rootless XWayland, GNOME Shell
# aside) there is nothing to compare with.
glow_on_screen() {
    screen_readable || return 0
    local help away circle pop showing
    help=$(window_of "$HELP")
    check "$DESK right after start-up the help window is the active window" eventually active_window_is "$help" || return 1
    away=$(board_xy 250 200)
    circle=$(board_xy 172 304)
    for showing in 1 2; do
        xdotool mousemove $away mousemove $circle
        check "$DESK pointing at its circle opens the Base Address popup (glow, showing $showing)" \
            wait_popup "Base Address" || return 1
        pop=$(popup_of "Base Address")
        check "$DESK the Base Address popup becomes the active window" eventually active_window_is "$pop" || return 1
        check "$DESK the screen shows the circle's glow as the window drew it (showing $showing)" glow_reaches_screen
        [ "$showing" = 1 ] && desk_shot glow
        xdotool mousemove $away
        check "$DESK leaving the circle closes the popup" wait_popup_gone "Base Address" || return 1
    done
}

# desk_shot NAME: with E2E_SHOTS set, the screen as the compositor shows it,
# in E2E_SHOTS/WM-WIDTHxHEIGHT-NAME.png (GNOME Shell's own screenshot where
# a rootless XWayland has no root image).
desk_shot() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    local file="$E2E_SHOTS/$RIG_WM-${SCREEN_W}x$SCREEN_H-$1.png"
    if [ -z "${RIG_ROOTLESS:-}" ]; then
        import -window root "$file"
    elif screen_readable; then
        gnome-screenshot -f "$file" 2>/dev/null
    fi
}

# fills_area WIN LEFT TOP WIDTH HEIGHT: the window, frame included, covers
# that rectangle, and its own area lies inside it (a window manager may put
# a maximized window's borders beyond the work area, as icewm does).
fills_area() {
    outer_geometry "$1"
    [ "$OX" -le "$2" ] && [ "$OY" -le "$3" ] && [ $((OX + OW)) -ge $(($2 + $4)) ] && [ $((OY + OH)) -ge $(($3 + $5)) ] &&
        [ "$X" -ge "$2" ] && [ "$Y" -ge "$3" ] && [ $((X + WIDTH)) -le $(($2 + $4)) ] && [ $((Y + HEIGHT)) -le $(($3 + $5)) ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY, own area ${WIDTH}x$HEIGHT at $X,$Y: not filling ${4}x$5 at $2,$3"; return 1; }
}

# The work area when a desktop's panels leave part of the screen out, as
# "LEFT TOP WIDTH HEIGHT"; nothing when the work area is the whole screen.
panels_work_area() {
    local area; area=$(work_area)
    [ -n "$area" ] && [ "$area" != "0 0 $SCREEN_W $SCREEN_H" ] && echo "$area"
}

# The titles window managers show, and the eight popups: titles, client
# sizes, on the screen with their frames, and on the same rectangle each time
# they are shown again. Runs under every window manager.
scenario_popups_and_titles() {
    desk_start "popups and titles" || return
    # On a desktop with panels the maximized main window fills the work area
    # and every popup keeps off the panels.
    PANELS=$(panels_work_area)
    [ -z "$PANELS" ] || check "$DESK the maximized main window fills the work area ($PANELS)" \
        eventually fills_area "$MAIN" $PANELS
    check "$DESK the main window's title is its caption" title_is "$MAIN" "Setup"
    local help; help=$(window_of "$HELP")
    check "$DESK the help window's title is its caption" title_is "$help" "$HELP"
    check "$DESK the help window lies on the screen" eventually on_screen "$help"
    glow_on_screen || return
    popups_four_times || return

    popup_under_the_pointer || return

    help_menu_entry t
    check "$DESK Help > Technical Support opens its window" wait_window "Technical Support" || return
    local tech; tech=$(window_of "Technical Support")
    check "$DESK the support window's title is its caption" title_is "$tech" "Technical Support"
    check "$DESK the support window lies on the screen" eventually on_screen "$tech"
    close_support_window "$tech"
}

# help_menu_entry KEY: the entry of the Help menu with that access key, chosen
# from the keyboard with the main window focused.
help_menu_entry() {
    click_in "$MAIN" 20 $((MENU_H + 120))
    check "$DESK a click gives the main window the keyboard" wait_focus "$MAIN" || return 1
    xdotool key alt+h
    check "$DESK Alt+H opens the Help menu" wait_menu || return 1
    xdotool key "$1"
}
# Escape in the support window hides it; a click in its text gives it the
# keyboard first, whether or not the window manager focused it on showing.
close_support_window() {
    click_in "$1" 20 20
    check "$DESK a click gives the support window the keyboard" wait_focus "$1" || return 1
    xdotool key Escape
    check "$DESK Escape closes the support window" wait_gone "Technical Support"
}

# Editing keys and clipboard chords in the address field ("300" at first):
# Home Delete gives "00", undo "300", cut and typing "2a0", pasting "300"
# back, End Backspace "30". Each step waits for the jumpers it should show.
edit_base_address() {
    local pop=$1
    click_in "$pop" 96 17
    wait_focus "$pop" || return 1
    xdotool key Home Delete
    eventually jumpers_read "$pop" CCCCC || { echo "     after Home Delete"; return 1; }
    xdotool key ctrl+z
    eventually jumpers_read "$pop" CCCOO || { echo "     after undo"; return 1; }
    xdotool key ctrl+a ctrl+x key --delay 40 2 a 0
    eventually jumpers_read "$pop" OCOCO || { echo "     after cutting and typing 2a0"; return 1; }
    xdotool key ctrl+a ctrl+v
    eventually jumpers_read "$pop" CCCOO || { echo "     after pasting 300"; return 1; }
    xdotool key End BackSpace
    eventually jumpers_read "$pop" OCCCC || { echo "     after End Backspace"; return 1; }
}

# Editing keys in a popup, and restoring the maximized main window by its
# title bar.
scenario_keys_and_restore() {
    desk_start "keys and restore" || return
    press_start
    check "$DESK Start opens the Base Address popup" wait_popup "Base Address" || return
    check "$DESK Delete, arrows, Backspace and the clipboard chords work in the address field" \
        edit_base_address "$(popup_of "Base Address")"
    press_in_popup "$(popup_of "Base Address")" Done
    wait_popup_gone "Base Address"

    # Restoring the maximized main window (double click on its title bar)
    # gives its stored outer size, centred. A Wayland compositor draws the
    # title bar itself, out of XWayland's reach: there the window manager is
    # asked to restore it, as its title bar would.
    if [ -n "${RIG_ROOTLESS:-}" ]; then
        wmctrl -i -r "$MAIN" -b remove,maximized_vert,maximized_horz
    else
        # The middle of the title bar, below any panel on the top edge.
        frame_extents "$MAIN"
        xdotool mousemove $((SCREEN_W / 2)) $((WIN_Y - FT / 2)) click --repeat 2 --delay 80 1
    fi
    check "$DESK the restored main window is 879 x 635 outside, centred" eventually restored_main_window
}

# restored_main_window [WIDTH HEIGHT]: the main window has its stored outer
# size, centred on a screen or monitor of that size at the origin (the
# screen by default).
restored_main_window() {
    outer_geometry "$MAIN"
    local cx=$(((${1:-$SCREEN_W} - 879) / 2)) cy=$(((${2:-$SCREEN_H} - 635) / 2))
    [ "$OW" -eq 879 ] && [ "$OH" -eq 635 ] && [ $((OX - cx)) -ge -1 ] && [ $((OX - cx)) -le 1 ] &&
        [ $((OY - cy)) -ge -1 ] && [ $((OY - cy)) -le 1 ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY, centred would be $cx,$cy"; return 1; }
}

# ---- Two monitors: LEFT 1366x768 (primary) and RIGHT 1280x1024 beside it
# (rig_xvfb_monitors). A popup's place is taken relative to the monitor that
# holds the main window and kept inside that monitor, so with the main window
# maximized on either monitor each popup stands, relative to that monitor's
# origin, where it stands on a one-monitor desktop of that monitor's size
# under the same window manager (PLACES, from scenario_popups_and_titles).

# maximized_on WIN LEFT TOP WIDTH HEIGHT: the window, frame included, fills
# that monitor.
maximized_on() {
    outer_geometry "$1"
    [ "$OX $OY $OW $OH" = "$2 $3 $4 $5" ] || { echo "     outer ${OW}x${OH} at $OX,$OY"; return 1; }
}
client_right_of() { client_geometry "$1" && [ "$X" -ge "$2" ]; }

# popup_where_one_monitor_puts_it TITLE POPUP: POPUP stands, relative to
# MON_X,MON_Y, where the one-monitor desktop REF_DESK put TITLE.
popup_where_one_monitor_puts_it() {
    local ref=${PLACES["$REF_DESK $1"]:-}
    [ -n "$ref" ] || { echo "     no place of \"$1\" from the one-monitor run $REF_DESK"; return 1; }
    local rx ry rw rh
    read -r rx ry rw rh <<<"$ref"
    outer_geometry "$2"
    [ $((OX - MON_X)) -eq "$rx" ] && [ $((OY - MON_Y)) -eq "$ry" ] ||
        { echo "     at $((OX - MON_X)),$((OY - MON_Y)) from the monitor's origin, at $rx,$ry on one monitor"; return 1; }
}
check_popup_on_monitor() {  # check_popup_on_monitor TITLE
    local tag="$DESK \"$1\"" pop; pop=$(popup_of "$1")
    check "$tag popup lies wholly on the $MON_NAME monitor" eventually inside "$pop" $MON_X $MON_Y $MON_W $MON_H
    check "$tag popup stands where $REF_DESK puts it, from the $MON_NAME monitor's origin" \
        eventually popup_where_one_monitor_puts_it "$1" "$pop"
}

# scenario_two_monitors left|right: the main window maximized on that monitor.
scenario_two_monitors() {
    local side=$1
    if [ "$side" = right ]; then
        read -r MON_W MON_H MON_X MON_Y <<<"$RIG_RIGHT_MONITOR"
    else
        read -r MON_W MON_H MON_X MON_Y <<<"$RIG_LEFT_MONITOR"
    fi
    MON_NAME=$side
    REF_DESK="[$RIG_WM ${MON_W}x${MON_H}]"
    desk_start "two monitors, main window on the $side" || return
    DESK="[$RIG_WM two monitors, main window on the $side]"
    if [ "$side" = right ]; then
        main_onto_right_monitor || return
    else
        check "$DESK the main window is maximized on the left monitor" \
            eventually maximized_on "$MAIN" $MON_X $MON_Y $MON_W $MON_H || return
    fi
    main_geometry
    visit_popups check_popup_on_monitor || return

    # The support and help windows open on the main window's monitor too.
    help_menu_entry t
    check "$DESK Help > Technical Support opens its window" wait_window "Technical Support" || return
    local tech; tech=$(window_of "Technical Support")
    check "$DESK the support window lies wholly on the $side monitor" \
        eventually inside "$tech" $MON_X $MON_Y $MON_W $MON_H
    close_support_window "$tech" || return
    help_menu_entry o
    check "$DESK Help > How to use this program shows the help window" wait_window "$HELP" || return
    check "$DESK the help window lies wholly on the $side monitor" eventually inside "$(window_of "$HELP")" \
        $MON_X $MON_Y $MON_W $MON_H
}
scenario_main_on_right_monitor() { scenario_two_monitors right; }
# main_onto_right_monitor: the main window restored (the program gives it
# its stored size, centred on the primary monitor), moved onto the monitor
# MON_X.. names, as a pager moves a window for the user, then maximized
# there.
main_onto_right_monitor() {
    wmctrl -i -r "$MAIN" -b remove,maximized_vert,maximized_horz
    check "$DESK restored, the main window takes its stored outer size, centred on the left monitor" \
        eventually restored_main_window 1366 768 || return 1
    wmctrl -i -r "$MAIN" -e "0,$((MON_X + 100)),$((MON_Y + 100)),-1,-1"
    check "$DESK the restored main window moves onto the right monitor" \
        eventually client_right_of "$MAIN" "$MON_X" || return 1
    wmctrl -i -r "$MAIN" -b add,maximized_vert,maximized_horz
    check "$DESK the main window is maximized on the right monitor" \
        eventually fills_area "$MAIN" $MON_X $MON_Y $MON_W $MON_H
}
scenario_main_on_left_monitor() { scenario_two_monitors left; }

# ---- On a Wayland session.

# With XWayland the program runs on X11: its windows are X11 windows there.
scenario_wayland_with_xwayland() {
    check "weston with XWayland starts" rig_weston 1280x1024 xwayland || return
    SCREEN_W=1280; SCREEN_H=1024
    XDG_SESSION_TYPE=wayland "$EXE" >"$RIG_DIR/app.log" 2>&1 &
    APP_PID=$!
    check "on a Wayland session with XWayland the main window is an X11 window" wait_window Setup 30 || return
    check "and its title is its caption" title_is "$(window_of Setup)" "Setup"
    check "and the help window follows on X11" wait_window "$HELP" 20
    check "and nothing is said about Wayland" bash -c "! grep -q Wayland '$RIG_DIR/app.log'"
}

# The titles the program gave its Wayland windows, one a line, from its
# WAYLAND_DEBUG=client trace on standard error.
wayland_titles() { sed -n 's/.*xdg_toplevel@[0-9]*\.set_title("\(.*\)")$/\1/p' "$RIG_DIR/app.err"; }
wayland_title_sent() {
    local _
    for _ in $(seq 300); do
        wayland_titles | grep -qxF -- "$1" && return 0
        app_alive || { echo "     the program ended"; sed 's/^/     | /' "$RIG_DIR/app.err" | tail -5; return 1; }
        sleep 0.1
    done
    echo "     titles sent: $(wayland_titles | tr '\n' '|')"
    return 1
}
# What the program wrote on standard error besides the protocol trace.
said_on_stderr() { grep -v '^\[ *[0-9]*\.[0-9]*\]' "$RIG_DIR/app.err"; }
the_one_notice() {
    local said; said=$(said_on_stderr)
    [ "$(grep -c 'running as a Wayland client' <<<"$said")" -eq 1 ] &&
        [ "$(head -1 <<<"$said")" = "vx4800-settings: running as a Wayland client. Wayland lets no program place its own" ] &&
        [ "$(wc -l <<<"$said")" -eq 4 ] && return 0
    echo "     standard error, protocol trace left out:"
    sed 's/^/     | /' <<<"$said" | head -20
    return 1
}

# Without an X display it runs on Wayland and says once what does not work,
# even where the session does not name itself (a compositor started by hand).
scenario_wayland_only() {
    check "weston starts" rig_weston 1280x1024 || return
    WAYLAND_DEBUG=client "$EXE" >"$RIG_DIR/app.log" 2>"$RIG_DIR/app.err" &
    APP_PID=$!
    check "on Wayland alone the program tells the compositor of its window Setup" wayland_title_sent Setup || return
    check "and of its help window" wayland_title_sent "$HELP"
    check "and says on standard error, once, what will not work there, and nothing else" the_one_notice
}

run_wayland_scenarios() {
    rig_init
    scenario_wayland_with_xwayland
    stop_app
    rig_stop
    rig_init
    scenario_wayland_only
    stop_app
    rig_stop
}

# ---- What the layout and the user gave a window is kept: a popup the user
# enlarged, closed and shown again keeps that size and can be made small
# again, down to its layout's size; the help window shown again stands where
# it first stood, centred on the main window to the pixel; a popup offers no
# maximize, and one maximized by a window manager that ignores its hints
# goes back to its own rectangle.

# resize_client WIN WIDTH HEIGHT: the window manager resizes the window's own
# area as a pager asks it for the user (_NET_MOVERESIZE_WINDOW).
resize_client() { wmctrl -i -r "$1" -e "0,-1,-1,$2,$3"; }
# rect_is WIN "LEFT TOP WIDTH HEIGHT": the window's outer rectangle.
rect_is() {
    outer_geometry "$1"
    [ "$OX $OY $OW $OH" = "$2" ] || { echo "     outer ${OW}x${OH} at $OX,$OY, not ${2// /,}"; return 1; }
}
# centred_on_main WIN: the window, frame included, is centred on the main
# window's outer rectangle (halves dropped).
centred_on_main() {
    outer_geometry "$MAIN"
    local mx=$OX my=$OY mw=$OW mh=$OH
    outer_geometry "$1"
    local cx=$((mx + (mw - OW) / 2)) cy=$((my + (mh - OH) / 2))
    [ "$OX" -eq "$cx" ] && [ "$OY" -eq "$cy" ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY, centred would be $cx,$cy"; return 1; }
}
# The help window's client size for the rig's screen: 305x138 grown by
# min(height / 450, width / 800) when that is above 1, halves to even.
help_client_expected() {
    awk -v w="$SCREEN_W" -v h="$SCREEN_H" 'function rhe(v,  f) { f = int(v); if (v - f > 0.5 || (v - f == 0.5 && f % 2)) f++; return f }
        BEGIN { k = h / 450; if (w / 800 < k) k = w / 800; if (k < 1) k = 1; printf "%dx%d\n", rhe(305 * k), rhe(138 * k) }'
}
help_client_right() { client_size_is "$1" "$(help_client_expected)"; }
no_maximize_offered() {
    local actions; actions=$(xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    grep -q MAXIMIZE <<<"$actions" && { echo "     $actions"; return 1; }
    return 0
}
move_resize_close_offered() {
    local actions a; actions=$(xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    for a in MOVE RESIZE CLOSE; do
        grep -q "_NET_WM_ACTION_$a" <<<"$actions" || { echo "     $actions"; return 1; }
    done
}

scenario_kept_sizes() {
    desk_start "sizes kept" || return
    local help first showing
    help=$(window_of "$HELP")
    check "$DESK the help window's client area is $(help_client_expected)" eventually help_client_right "$help"
    check "$DESK the help window is centred on the main window" eventually centred_on_main "$help" || return
    outer_geometry "$help"
    first="$OX $OY $OW $OH"
    for showing in 2 3 4; do
        wmctrl -i -c "$help"
        check "$DESK the help window's close box hides it" wait_gone "$HELP" || return
        help_menu_entry o
        check "$DESK Help > How to use this program shows it again (showing $showing)" wait_window "$HELP" || return
        help=$(window_of "$HELP")
        check "$DESK shown again (showing $showing), the help window stands where it first stood, to the pixel" \
            eventually rect_is "$help" "$first"
    done
    wmctrl -i -c "$help"
    wait_gone "$HELP" || return

    # The IRQ Level popup, pinned by a click on its circle.
    local title="IRQ Level" photo circle pop layout w h
    photo=$(board_xy 250 200)
    circle=$(board_xy ${CIRCLE[$title]})
    xdotool mousemove $photo mousemove $circle click 1
    check "$DESK a click on its circle pins the \"$title\" popup" wait_popup "$title" || return
    pop=$(popup_of "$title")
    check "$DESK the \"$title\" popup has its layout's client area" eventually popup_client_right "$title" "$pop" || return
    layout=$(popup_client_expected "$title" "$pop")
    w=$((${layout%x*} + 60)) h=$((${layout#*x} + 50))
    resize_client "$pop" "$w" "$h"
    check "$DESK the user enlarges the \"$title\" popup to ${w}x$h" eventually client_size_is "$pop" "${w}x$h" || return
    outer_geometry "$pop"
    local enlarged="$OX $OY $OW $OH"
    press_in_popup "$pop" Done
    check "$DESK Done closes it" wait_popup_gone "$title" || return
    xdotool mousemove $photo mousemove $circle
    check "$DESK pointing at its circle shows the \"$title\" popup again" wait_popup "$title" || return
    pop=$(popup_of "$title")
    check "$DESK shown again, it keeps the size the user gave it, where it stood" eventually rect_is "$pop" "$enlarged"
    check "$DESK and its client area is still ${w}x$h" client_size_is "$pop" "${w}x$h"
    [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/enlarged-again-${DESK//[^a-z0-9]/_}.png"
    resize_client "$pop" 100 100
    check "$DESK the user makes it small again: down to its layout's client area $layout" \
        eventually client_size_is "$pop" "$layout"

    # Maximize: offered only where the window manager ignores the popup's
    # hints; asked for anyway, the popup keeps its rectangle. Pinned first
    # (a click on its circle): maximized, the popup would cover its circle
    # and then close once the pointer is outside it again.
    xdotool click 1
    check "$DESK a click on its circle pins it" stays_shown "$title" 0.5 || return
    outer_geometry "$pop"
    local small="$OX $OY $OW $OH"
    if no_maximize_offered "$pop" >/dev/null; then
        echo "     $RIG_WM offers the popup no maximize"
    else
        echo "     $RIG_WM offers the popup maximize, ignoring its hints"
    fi
    check "$DESK the popup is offered move, resize and close" move_resize_close_offered "$pop"
    wmctrl -i -r "$pop" -b add,maximized_vert,maximized_horz
    check "$DESK asked to maximize, the popup keeps its rectangle" stays_rect "$pop" "$small" 1
    press_in_popup "$pop" Done
    check "$DESK Done closes it" wait_popup_gone "$title"
}
# stays_rect WIN RECT SECONDS: the window keeps that outer rectangle for the
# time given (a maximize undone at once may show between): true when it has it then.
stays_rect() {
    sleep "$3"
    eventually rect_is "$1" "$2"
}

# The help window's client area is right at each of ten starts (a frame told
# late once kept the outer size of it).
scenario_help_size_ten_starts() {
    local start help
    for start in 1 2 3 4 5 6 7 8 9 10; do
        desk_start "start $start of ten" || return
        help=$(window_of "$HELP")
        check "$DESK start $start: the help window's client area is $(help_client_expected)" \
            eventually help_client_right "$help"
        check "$DESK start $start: the help window is centred on the main window" eventually centred_on_main "$help"
        stop_app
    done
}

# ---- A desktop that changes while the program runs: the screen shrinks (a
# resolution change), a monitor holding the main window and a pinned popup
# goes, a panel takes part of the screen. Every window shown then, and every
# popup at its next showing, lies wholly inside a monitor's work area, moved
# in by the least distance where it had to move; the main window stays
# maximized; the popups keep their settings.

# read_work_area: WA_X, WA_Y, WA_W, WA_H of the desktop's work area (the window
# manager's _NET_WORKAREA; the screen when it sets none).
# On a desktop of several monitors, the part of it on the monitor MON_AREA
# ("LEFT TOP WIDTH HEIGHT") names.
read_work_area() {
    WA_W=
    read -r WA_X WA_Y WA_W WA_H < <(xprop -root -notype _NET_WORKAREA 2>/dev/null |
        sed -n 's/^_NET_WORKAREA = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    [ -n "${WA_W:-}" ] || { WA_X=0; WA_Y=0; WA_W=$SCREEN_W; WA_H=$SCREEN_H; }
    if [ -n "${MON_AREA:-}" ]; then
        local mx my mw mh r b
        read -r mx my mw mh <<<"$MON_AREA"
        r=$((WA_X + WA_W < mx + mw ? WA_X + WA_W : mx + mw))
        b=$((WA_Y + WA_H < my + mh ? WA_Y + WA_H : my + mh))
        WA_X=$((WA_X > mx ? WA_X : mx))
        WA_Y=$((WA_Y > my ? WA_Y : my))
        WA_W=$((r - WA_X))
        WA_H=$((b - WA_Y))
    fi
}
# work_area_is W H: the work area measures that (the window manager has
# taken the change in).
work_area_is() {
    read_work_area
    [ "${WA_W}x$WA_H" = "$1x$2" ] || { echo "     work area ${WA_W}x$WA_H at $WA_X,$WA_Y"; return 1; }
}
in_work_area() { read_work_area; inside "$1" "$WA_X" "$WA_Y" "$WA_W" "$WA_H"; }
# moved_in_least WIN "LEFT TOP WIDTH HEIGHT" AREA...: the window stands where
# the rectangle, moved by the least distance into the area, stands.
moved_in_least() {
    local ox oy ow oh
    read -r ox oy ow oh <<<"$2"
    local ax=$3 ay=$4 aw=$5 ah=$6
    local x=$ox y=$oy
    [ $((x + ow)) -gt $((ax + aw)) ] && x=$((ax + aw - ow))
    [ "$x" -lt "$ax" ] && x=$ax
    [ $((y + oh)) -gt $((ay + ah)) ] && y=$((ay + ah - oh))
    [ "$y" -lt "$ay" ] && y=$ay
    outer_geometry "$1"
    [ "$OX $OY" = "$x $y" ] || { echo "     outer ${OW}x${OH} at $OX,$OY; moved by the least distance: $x,$y"; return 1; }
}
main_maximized_in_work_area() {
    xprop -id "$MAIN" -notype _NET_WM_STATE | grep -q MAXIMIZED_VERT ||
        { echo "     the main window is not maximized"; return 1; }
    read_work_area
    fills_area "$MAIN" "$WA_X" "$WA_Y" "$WA_W" "$WA_H"
}

# pin_popup TITLE: a click on the popup's circle pins it.
pin_popup() {
    local photo circle
    photo=$(board_xy 250 200)
    circle=$(board_xy ${CIRCLE[$1]})
    xdotool mousemove $photo mousemove $circle click 1
    check "$DESK a click on its circle pins the \"$1\" popup" wait_popup "$1"
}
# The IRQ Level popup pinned and closed again; the Base Address popup pinned
# and left open, its jumpers showing 300; the help window closed. Sets
# IRQ_WAS, the IRQ Level popup's outer rectangle.
popups_before_the_change() {
    local help pop
    help=$(window_of "$HELP")
    wmctrl -i -c "$help"
    check "$DESK the help window's close box hides it" wait_gone "$HELP" || return 1
    pin_popup "IRQ Level" || return 1
    pop=$(popup_of "IRQ Level")
    outer_geometry "$pop"
    IRQ_WAS="$OX $OY $OW $OH"
    press_in_popup "$pop" Done
    check "$DESK Done closes it" wait_popup_gone "IRQ Level" || return 1
    pin_popup "Base Address" || return 1
    check "$DESK the Base Address jumpers show 300" eventually jumpers_read "$(popup_of "Base Address")" CCCOO
}
# After the change: the main window maximized in the new work area, the open
# popup inside it with its settings, the closed one shown again inside it
# (moved by the least distance when it had to move), the help window too.
popups_after_the_change() {
    check "$DESK the main window is maximized in the work area" eventually main_maximized_in_work_area || return 1
    main_geometry
    measure_menu_height
    local base; base=$(popup_of "Base Address")
    check "$DESK the open Base Address popup lies in the work area" eventually in_work_area "$base"
    check "$DESK and its jumpers still show 300" eventually jumpers_read "$base" CCCOO
    local photo circle pop
    photo=$(board_xy 250 200)
    circle=$(board_xy ${CIRCLE["IRQ Level"]})
    xdotool mousemove $photo mousemove $circle
    wait_popup "IRQ Level" >/dev/null
    # The screen after the change, for the record of the run.
    [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/changed-${DESK//[^a-z0-9]/_}.png"
    check "$DESK pointing at its circle shows the \"IRQ Level\" popup again" wait_popup "IRQ Level" || return 1
    pop=$(popup_of "IRQ Level")
    check "$DESK it lies in the work area" eventually in_work_area "$pop"
    read_work_area
    check "$DESK moved in, if it had to move, by the least distance" \
        eventually moved_in_least "$pop" "$IRQ_WAS" "$WA_X" "$WA_Y" "$WA_W" "$WA_H"
    xdotool mousemove $photo
    check "$DESK leaving the circle closes it" wait_popup_gone "IRQ Level"
    help_menu_entry o
    check "$DESK Help > How to use this program shows the help window" wait_window "$HELP" || return 1
    check "$DESK it lies in the work area" eventually in_work_area "$(window_of "$HELP")"
    check "$DESK centred on the main window" eventually centred_on_main "$(window_of "$HELP")"
}

# The screen's only output takes a smaller mode, and the screen shrinks with
# it (xrandr --fb), as a resolution change does. (With --fb alone Xvfb's
# output keeps its larger mode and is switched off: no monitor at all, and
# mutter then gives a maximized window its restored size.)
screen_shrinks_to_1024x768() {
    xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync &&
        xrandr --addmode screen 1024x768 && xrandr --output screen --mode 1024x768 --fb 1024x768
}
scenario_screen_shrinks() {
    desk_start "the screen shrinks" || return
    popups_before_the_change || return
    check "$DESK the screen shrinks to 1024x768" screen_shrinks_to_1024x768 || return
    SCREEN_W=1024 SCREEN_H=768
    DESK="[$RIG_WM 1280x1024 shrunk to 1024x768]"
    check "$DESK the window manager takes the new work area in" \
        eventually eval 'read_work_area; [ $((WA_X + WA_W)) -le 1024 ] && [ $((WA_Y + WA_H)) -le 768 ]' || return
    popups_after_the_change
}

# A panel along the bottom edge: a dock window that reserves the bottom 300
# pixels of the screen (_NET_WM_STRUT_PARTIAL, tests/e2e/Panel.cpp, built as
# E2E_PANEL); the work area loses them.
PANEL_PID=
panel_appears() {
    [ -x "${E2E_PANEL:-}" ] || { echo "     no panel program (E2E_PANEL)"; return 1; }
    "$E2E_PANEL" 300 >"$RIG_DIR/panel.log" 2>&1 &
    PANEL_PID=$!
}
panel_goes() { [ -z "$PANEL_PID" ] || { kill "$PANEL_PID" 2>/dev/null; wait "$PANEL_PID" 2>/dev/null; PANEL_PID=; }; }
scenario_panel_appears() {
    desk_start "a panel appears" || return
    popups_before_the_change || return
    check "$DESK a panel takes the bottom 300 pixels" panel_appears || return
    DESK="[$RIG_WM ${SCREEN_W}x${SCREEN_H} with a panel]"
    check "$DESK the window manager takes the new work area in" \
        eventually eval 'read_work_area; [ $((WA_Y + WA_H)) -le $((SCREEN_H - 300)) ]' || { panel_goes; return; }
    popups_after_the_change
    panel_goes
}

# Two monitors, the main window maximized on the right one with the Base
# Address popup pinned there; then the right monitor goes.
scenario_monitor_goes() {
    local MON_W MON_H MON_X MON_Y
    read -r MON_W MON_H MON_X MON_Y <<<"$RIG_RIGHT_MONITOR"
    desk_start "a monitor goes" || return
    DESK="[$RIG_WM two monitors]"
    main_onto_right_monitor || return
    main_geometry
    measure_menu_height
    popups_before_the_change || return
    check "$DESK the Base Address popup stands on the right monitor" \
        eventually inside "$(popup_of "Base Address")" $MON_X $MON_Y $MON_W $MON_H || return
    check "$DESK so did the \"IRQ Level\" popup" eval 'read -r ix _ <<<"$IRQ_WAS"; [ "$ix" -ge "$MON_X" ]' || return
    check "$DESK the right monitor goes" xrandr --delmonitor RIGHT || return
    DESK="[$RIG_WM two monitors, the right one gone]"
    read -r MON_W MON_H MON_X MON_Y <<<"$RIG_LEFT_MONITOR"
    MON_AREA="$MON_X $MON_Y $MON_W $MON_H"
    popups_after_the_change
    MON_AREA=
}
