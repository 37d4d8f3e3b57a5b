# Test rigs for running the real program as on a desktop; sourced by the
# end-to-end runners (and by anything else that needs one). Each rig_* start
# function exports what a client needs (DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# WAYLAND_DISPLAY) and records its process; rig_stop ends them all, newest
# first. Call rig_init first: it makes RIG_DIR, a scratch directory removed
# by rig_stop.

rig_init() {
    RIG_DIR=$(mktemp -d)
    RIG_PIDS=()
}

# rig_stop: ends every process a rig_* function started and removes RIG_DIR.
rig_stop() {
    local i
    for ((i = ${#RIG_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${RIG_PIDS[i]}" 2>/dev/null
    done
    for ((i = ${#RIG_PIDS[@]} - 1; i >= 0; i--)); do
        wait "${RIG_PIDS[i]}" 2>/dev/null
    done
    RIG_PIDS=()
    [ -n "${RIG_DIR:-}" ] && rm -rf "$RIG_DIR"
    RIG_DIR=
}

# rig_xvfb WIDTHxHEIGHT: an X server on a free display (the server picks it).
rig_xvfb() {
    local size=${1:-1280x1024} fifo="$RIG_DIR/xvfb-display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>"$RIG_DIR/xvfb.log" &
    RIG_PIDS+=($!)
    local _
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
    [ -s "$fifo" ] || { echo "rig: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$fifo")"
}

# rig_dbus: a D-Bus session bus of its own, as every desktop session has.
rig_dbus() {
    local out="$RIG_DIR/dbus"
    dbus-daemon --session --nofork --print-address=3 --print-pid=4 3>"$out.address" 4>"$out.pid" \
        2>"$RIG_DIR/dbus.log" &
    RIG_PIDS+=($!)
    local _
    for _ in $(seq 100); do [ -s "$out.address" ] && break; sleep 0.05; done
    [ -s "$out.address" ] || { echo "rig: dbus-daemon did not start" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$out.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# rig_openbox: the window manager on DISPLAY; returns once it manages the
# screen (it names itself on the root window then).
rig_openbox() {
    openbox --sm-disable >"$RIG_DIR/openbox.log" 2>&1 &
    RIG_PIDS+=($!)
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "rig: openbox did not start" >&2
    return 1
}

# rig_weston WIDTHxHEIGHT [xwayland]: a headless Wayland compositor; exports
# WAYLAND_DISPLAY and, with "xwayland", DISPLAY of its X server. Unsets
# DISPLAY otherwise.
rig_weston() {
    local size=${1:-1280x1024} xwayland=${2:-}
    export XDG_RUNTIME_DIR="$RIG_DIR/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    local socket="wayland-e2e"
    local args=(--backend=headless-backend.so --socket="$socket" --width="${size%x*}" --height="${size#*x}"
                --idle-time=0 --log="$RIG_DIR/weston.log")
    [ "$xwayland" = xwayland ] && args+=(--xwayland)
    weston "${args[@]}" >/dev/null 2>&1 &
    RIG_PIDS+=($!)
    local _
    for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.05; done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "rig: weston did not start" >&2; cat "$RIG_DIR/weston.log" >&2; return 1; }
    export WAYLAND_DISPLAY="$socket"
    unset DISPLAY
    if [ "$xwayland" = xwayland ]; then
        # The compositor starts XWayland on the first X client, on the display
        # it names in its log.
        local n=""
        for _ in $(seq 200); do
            n=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$RIG_DIR/weston.log" | head -1)
            [ -n "$n" ] && break
            sleep 0.05
        done
        [ -n "$n" ] || { echo "rig: XWayland did not start" >&2; cat "$RIG_DIR/weston.log" >&2; return 1; }
        export DISPLAY="$n"
    fi
}
