# Helpers of the end-to-end scenarios; sourced by run_e2e.sh after the rig
# is up. Window geometry comes from xwininfo and _NET_FRAME_EXTENTS, since a
# reparenting window manager puts the frame between a window and the root.
# Every wait polls for what it waits for and gives up after a bound generous
# enough for a loaded machine; it ends as soon as the thing is there.

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# The program is still running (a wait for one of its windows stops early
# when it is not).
app_alive() { [ -n "${APP_PID:-}" ] && kill -0 "$APP_PID" 2>/dev/null; }
app_gone_note() {
    local rc=""
    [ -n "${APP_PID:-}" ] && { wait "$APP_PID" 2>/dev/null; rc=" (exit code $?)"; }
    echo "     the program is not running$rc"
    [ -n "${RIG_DIR:-}" ] && [ -s "$RIG_DIR/app.log" ] && sed 's/^/     | /' "$RIG_DIR/app.log" | head -20
}
wait_window() {  # wait_window TITLE [SECONDS]: true once a visible window has that title
    local _
    for _ in $(seq $((${2:-10} * 10))); do
        [ -n "$(window_of "$1")" ] && return 0
        app_alive || { app_gone_note; return 1; }
        sleep 0.1
    done
    echo "     no window titled \"$1\" appeared"
    return 1
}
wait_gone() {
    local _
    for _ in $(seq 100); do [ -z "$(window_of "$1")" ] && return 0; sleep 0.1; done
    echo "     the window titled \"$1\" is still there"
    return 1
}
# stays_shown TITLE SECONDS: the window is there now and still there after
# the given time, polled throughout (for a rule that a window stays).
stays_shown() {
    local _
    for _ in $(seq "$(awk -v s="$2" 'BEGIN { print int(s * 10) }')"); do
        [ -n "$(window_of "$1")" ] || { echo "     the window titled \"$1\" went away"; return 1; }
        sleep 0.1
    done
    [ -n "$(window_of "$1")" ]
}
# wait_menu [SECONDS]: a menu of the program is on the screen: a window of
# its own that no window manager handles (Qt marks it a drop-down menu only
# when the pointer opened it). Keys sent before it is there go to the window
# below.
wait_menu() {
    local _ w
    for _ in $(seq $((${1:-10} * 10))); do
        for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
            xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
        done
        app_alive || { app_gone_note; return 1; }
        sleep 0.1
    done
    echo "     no menu opened"
    return 1
}
# wait_focus WIN: the window holds the keyboard focus (a window manager gives
# it after a click, in its own time; keys sent before go elsewhere).
wait_focus() {
    local _
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "     window $1 never got the keyboard focus (it is on $(xdotool getwindowfocus -f 2>/dev/null))"
    return 1
}
# The window's _NET_WM_ICON holds one 256x256 picture whose pixels are not all
# transparent.
# (xwininfo and xprop given no window would wait for a click on one.)
icon_is_256() {
    [ -n "$1" ] || return 1
    xprop -len 1000000 -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | awk -F', *' '
        NR == 1 { sub(/^[^=]*= */, "", $1); w = $1; h = $2; n = NF - 2; for (i = 3; i <= NF; i++) if ($i != 0) seen = 1; next }
        { n += NF; for (i = 1; i <= NF; i++) if ($i != 0 && $i != "") seen = 1 }
        END { exit !(w == 256 && h == 256 && n == 256 * 256 && seen) }'
}
# The title a window manager shows.
net_wm_name() { [ -n "$1" ] || return 1; xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME[^=]*= "\(.*\)"$/\1/p'; }

# client_geometry WIN: X, Y, WIDTH, HEIGHT of the window's own area on the screen.
client_geometry() {
    X=0; Y=0; WIDTH=0; HEIGHT=0
    [ -n "$1" ] || return 1
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { print x + 0, y + 0, w + 0, h + 0 }')
    [ "$WIDTH" -gt 0 ]
}
# frame_extents WIN: FL, FR, FT, FB: the frame the window manager says it put
# round the window (zero without one).
frame_extents() {
    FL=0; FR=0; FT=0; FB=0
    local ext
    ext=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *\([0-9, ]*\)$/\1/p')
    [ -n "$ext" ] && IFS=', ' read -r FL FR FT FB <<<"$ext"
    return 0
}
# outer_geometry WIN: OX, OY, OW, OH of the window with its frame and title bar.
outer_geometry() {
    client_geometry "$1" || { OX=0; OY=0; OW=0; OH=0; return 1; }
    frame_extents "$1"
    OX=$((X - FL)); OY=$((Y - FT)); OW=$((WIDTH + FL + FR)); OH=$((HEIGHT + FT + FB))
}
# inside WIN LEFT TOP WIDTH HEIGHT: the whole window, frame included, lies in
# that rectangle of the screen.
inside() {
    outer_geometry "$1"
    [ "$OX" -ge "$2" ] && [ "$OY" -ge "$3" ] && [ $((OX + OW)) -le $(($2 + $4)) ] && [ $((OY + OH)) -le $(($3 + $5)) ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY, not inside ${4}x${5} at $2,$3"; return 1; }
}
# on_screen WIN: the whole window, frame included, lies on the screen.
on_screen() { inside "$1" 0 0 "$SCREEN_W" "$SCREEN_H"; }
# client_size_is WIN WIDTHxHEIGHT: the window's own area, frame left out.
client_size_is() {
    client_geometry "$1"
    [ "${WIDTH}x${HEIGHT}" = "$2" ] || { echo "     client area ${WIDTH}x${HEIGHT}"; return 1; }
}
# eventually COMMAND...: true once the command succeeds within five seconds
# (a window manager's frame and a window's correction arrive a little later);
# the last attempt's complaint is shown.
eventually() {
    local end=$((${EPOCHREALTIME//[.,]/} + 5000000))
    while [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ]; do "$@" >/dev/null && return 0; sleep 0.1; done
    "$@"
}
# title_is WIN TEXT
title_is() {
    local t; t=$(net_wm_name "$1")
    [ "$t" = "$2" ] || { echo "     _NET_WM_NAME is \"$t\""; return 1; }
}

# Pixel colour at a screen point, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

# Clicks at a point of a window's client area. What the click does is for the
# caller to wait for.
click_in() {  # click_in WINDOW X Y
    client_geometry "$1"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# start_app [ARGUMENT...]: starts the program (with the arguments given) and
# returns once its main window is up and painted: the help window follows
# the first paint. Fails, saying why, when the program does not start or
# ends.
start_app() {
    # The previous run's windows must be gone before this one's are looked for.
    [ -n "${APP_PID:-}" ] && end_process "the program" "$APP_PID"
    "$EXE" "$@" >"$RIG_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_window Setup 30 || return 1
    MAIN=$(window_of Setup)
    wait_window "$HELP" 20 || return 1
    main_geometry
}
HELP="Instructions for Settings utility"
# press_start: clicks Start, the button at the foot of the help window.
press_start() {
    local help; help=$(window_of "$HELP")
    client_geometry "$help"
    click_in "$help" $((WIDTH / 2)) $((HEIGHT - 20))
}
# app_exits_cleanly [SECONDS]: the program ends by itself, with exit code 0,
# within the time given (ten seconds by default).
app_exits_cleanly() {
    local _ rc
    for _ in $(seq $((${1:-10} * 10))); do
        if ! app_alive; then
            wait "$APP_PID"; rc=$?; APP_PID=
            [ "$rc" -eq 0 ] || { echo "     exit code $rc"; sed 's/^/     | /' "$RIG_DIR/app.log" | head -20; }
            return "$rc"
        fi
        sleep 0.1
    done
    echo "     still running"
    return 1
}
# stop_app: ends the program started last, if it still runs.
stop_app() {
    [ -n "${APP_PID:-}" ] || return 0
    end_process "the program" "$APP_PID"
    APP_PID=
}
# The main window's client area (WIN_*) and outer size (OUT_*).
main_geometry() {
    outer_geometry "$MAIN"
    WIN_X=$X; WIN_Y=$Y; WIN_W=$WIDTH; WIN_H=$HEIGHT; OUT_W=$OW; OUT_H=$OH
}

# Board coordinates to screen: the board centres itself on the window's outer
# size; the menu bar sits above the client area.
MENU_H=${MENU_H:-0}
board_xy() {
    local bx=$((WIN_X + (OUT_W - 400) / 2 + $1)) by=$((WIN_Y + MENU_H + (OUT_H - 400) / 2 + $2))
    echo "$bx $by"
}
# Colours of a row or column of screen pixels, one "x,y r,g,b" line each
# (x and y relative to the strip), read in one grab.
strip() {  # strip X Y WIDTH HEIGHT
    import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2 \3,\4,\5/p'
}
# strip_in WIN X Y WIDTH HEIGHT: the same for a strip of a window's own area
# (X and Y from its top-left). A rootless XWayland has no root image to read
# from: there the window's own image is read.
strip_in() {
    if [ -n "${RIG_ROOTLESS:-}" ]; then
        import -window "$1" -crop "$4x$5+$2+$3" -depth 8 txt:- 2>/dev/null |
            sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2 \3,\4,\5/p'
    else
        client_geometry "$1"
        strip $((X + $2)) $((Y + $3)) "$4" "$5"
    fi
}
measure_menu_height() {
    # The first row below the window's top whose colour is the client's white.
    local dy
    dy=$(strip_in "$MAIN" $((WIN_W - 5)) 10 1 31 | awk '$2 == "255,255,255" { split($1, p, ","); print p[2]; exit }')
    MENU_H=$((${dy:-12} + 10))
}
# open_menu X: clicks the menu bar at X (from the window's left) and waits
# for the menu to open.
open_menu() {
    xdotool mousemove $((WIN_X + $1)) $((WIN_Y + MENU_H / 2)) click 1
    wait_menu
}

# The base address jumpers A5..A9 of a popup, C closed, O open: the middle of
# each upright jumper (18x34 at 48+20n, 104) is maroon when the shunt is on,
# the grey body between the pins when off.
base_jumpers() {  # base_jumpers POPUP
    strip_in "$1" 57 121 81 1 | awk '
        { split($1, p, ","); colour[p[1]] = $2 }
        END {
            for (n = 0; n <= 4; n++) {
                c = colour[20 * n]
                printf "%s", c == "128,0,0" ? "C" : c == "128,128,128" ? "O" : "?"
            }
            print ""
        }'
}
# jumpers_read POPUP STATES: the address jumpers show STATES (e.g. OCOCO).
jumpers_read() {
    local seen; seen=$(base_jumpers "$1")
    [ "$seen" = "$2" ] || { echo "     the jumpers read $seen, not $2"; return 1; }
}
