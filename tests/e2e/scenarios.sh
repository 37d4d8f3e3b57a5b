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

run_scenarios() {
    run_each scenario_help_and_start scenario_menu_and_next scenario_type_base_address scenario_exit_from_menu \
        scenario_circle_visits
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
        { echo "     outer ${OW}x${OH} at $OX,$OY, own area ${WIDTH}x${HEIGHT} at $X,$Y"; return 1; }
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
        # Restored (the program gives it its stored size, centred on the
        # primary monitor), moved, then maximized where it stands.
        wmctrl -i -r "$MAIN" -b remove,maximized_vert,maximized_horz
        check "$DESK restored, the main window takes its stored outer size, centred on the left monitor" \
            eventually restored_main_window 1366 768 || return
        xdotool windowmove "$MAIN" $((MON_X + 100)) $((MON_Y + 100))
        check "$DESK the restored main window moves onto the right monitor" \
            eventually client_right_of "$MAIN" "$MON_X" || return
        wmctrl -i -r "$MAIN" -b add,maximized_vert,maximized_horz
    fi
    check "$DESK the main window is maximized on the $side monitor" \
        eventually maximized_on "$MAIN" $MON_X $MON_Y $MON_W $MON_H || return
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
