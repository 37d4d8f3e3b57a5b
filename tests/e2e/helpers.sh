# Helpers of the end-to-end scenarios; sourced by run_e2e.sh after the rig
# is up. Window geometry comes from xwininfo and _NET_FRAME_EXTENTS, since a
# reparenting window manager puts the frame between a window and the root.

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() {  # wait_window TITLE: true once a visible window has that title
    for _ in $(seq 60); do [ -n "$(window_of "$1")" ] && return 0; sleep 0.1; done
    return 1
}
wait_gone() {
    for _ in $(seq 40); do [ -z "$(window_of "$1")" ] && return 0; sleep 0.1; done
    return 1
}
# The title a window manager shows.
# (xwininfo and xprop given no window would wait for a click on one.)
# The window's _NET_WM_ICON holds one 256x256 picture whose pixels are not all
# transparent.
icon_is_256() {
    [ -n "$1" ] || return 1
    xprop -len 1000000 -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | awk -F', *' '
        NR == 1 { sub(/^[^=]*= */, "", $1); w = $1; h = $2; n = NF - 2; for (i = 3; i <= NF; i++) if ($i != 0) seen = 1; next }
        { n += NF; for (i = 1; i <= NF; i++) if ($i != 0 && $i != "") seen = 1 }
        END { exit !(w == 256 && h == 256 && n == 256 * 256 && seen) }'
}
net_wm_name() { [ -n "$1" ] || return 1; xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME[^=]*= "\(.*\)"$/\1/p'; }

# client_geometry WIN: X, Y, WIDTH, HEIGHT of the window's own area on the screen.
client_geometry() {
    X=0; Y=0; WIDTH=0; HEIGHT=0
    [ -n "$1" ] || return 1
    local info; info=$(xwininfo -id "$1" 2>/dev/null)
    X=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
}
# outer_geometry WIN: OX, OY, OW, OH of the window with its frame and title bar.
outer_geometry() {
    client_geometry "$1"
    local l=0 r=0 t=0 b=0 ext
    [ -n "$1" ] || return 1
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *\([0-9, ]*\)$/\1/p')
    [ -n "$ext" ] && IFS=', ' read -r l r t b <<<"$ext"
    OX=$((X - l)); OY=$((Y - t)); OW=$((WIDTH + l + r)); OH=$((HEIGHT + t + b))
}
# on_screen WIN: the whole window, frame included, lies on the screen.
on_screen() {
    outer_geometry "$1"
    [ "$OX" -ge 0 ] && [ "$OY" -ge 0 ] && [ $((OX + OW)) -le "$SCREEN_W" ] && [ $((OY + OH)) -le "$SCREEN_H" ] ||
        { echo "     outer ${OW}x${OH} at $OX,$OY on ${SCREEN_W}x${SCREEN_H}"; return 1; }
}
# eventually COMMAND...: true once the command succeeds within two seconds
# (a window manager's frame and a window's correction arrive a little later);
# the last attempt's complaint is shown.
eventually() {
    local _
    for _ in $(seq 20); do "$@" >/dev/null && return 0; sleep 0.1; done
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

# Clicks at a point of a window's client area.
click_in() {  # click_in WINDOW X Y
    client_geometry "$1"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 0.3
}

start_app() {
    # The previous run's windows must be gone before this one's are looked for.
    if [ -n "${APP_PID:-}" ]; then kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; fi
    "$EXE" >"$RIG_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_window Setup || { echo "the Setup window never appeared"; cat "$RIG_DIR/app.log"; return 1; }
    MAIN=$(window_of Setup)
    sleep 1.0  # first paint and the help window's timer
    main_geometry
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
measure_menu_height() {
    # The first row below the window's top whose colour is the client's white.
    local dy
    dy=$(strip $((WIN_X + WIN_W - 5)) $((WIN_Y + 10)) 1 31 | awk '$2 == "255,255,255" { split($1, p, ","); print p[2]; exit }')
    MENU_H=$(( ${dy:-12} + 10 ))
}

# The base address jumpers A5..A9 of a popup, C closed, O open: the middle of
# each upright jumper (18x34 at 48+20n, 104) is maroon when the shunt is on,
# the grey body between the pins when off.
base_jumpers() {  # base_jumpers POPUP
    client_geometry "$1"
    strip $((X + 57)) $((Y + 121)) 81 1 | awk '
        { split($1, p, ","); colour[p[1]] = $2 }
        END {
            for (n = 0; n <= 4; n++) {
                c = colour[20 * n]
                printf "%s", c == "128,0,0" ? "C" : c == "128,128,128" ? "O" : "?"
            }
            print ""
        }'
}
