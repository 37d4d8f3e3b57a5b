# Test rigs for running the real program as on a desktop; sourced by the
# end-to-end runners (and by anything else that needs one). Each rig_* start
# function exports what a client needs (DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# WAYLAND_DISPLAY), records its process, and returns only once what it started
# serves its clients: a start that fails says why on standard error and
# returns non-zero. rig_stop ends them all, newest first. Call rig_init first:
# it makes RIG_DIR, a scratch directory removed by rig_stop.

rig_init() {
    RIG_DIR=$(mktemp -d)
    RIG_PIDS=()
    RIG_WM=
    RIG_ROOTLESS=
    RIG_SYSTEM_BUS=
    RIG_DESKTOP=
}

# rig_stop: ends every process a rig_* function started, newest first, each
# before the next (a window manager ends while its X server still runs), and
# removes RIG_DIR.
rig_stop() {
    local i
    for ((i = ${#RIG_PIDS[@]} - 1; i >= 0; i--)); do
        end_process rig "${RIG_PIDS[i]}"
    done
    RIG_PIDS=()
    RIG_WM=
    # What a session exported goes with it.
    [ -n "${RIG_ROOTLESS:-}" ] && unset WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_TYPE XDG_RUNTIME_DIR
    RIG_ROOTLESS=
    [ -n "${RIG_SYSTEM_BUS:-}" ] && unset DBUS_SYSTEM_BUS_ADDRESS
    RIG_SYSTEM_BUS=
    [ -n "${RIG_DESKTOP:-}" ] && unset XDG_CURRENT_DESKTOP
    RIG_DESKTOP=
    [[ "${XDG_RUNTIME_DIR:-}" == "${RIG_DIR:-/nowhere}"/* ]] && unset XDG_RUNTIME_DIR
    [ -n "${RIG_DIR:-}" ] && rm -rf "$RIG_DIR"
    RIG_DIR=
}

# end_process WHAT PID: asks PID, a child of this shell, to end (SIGTERM) and
# waits for it; kills it, saying so on standard error, when it has not ended
# within 10 s, so that a process that hangs in its exit cannot hang the run.
# Returns PID's exit status, or 1 when it had to be killed.
end_process() {
    local what=$1 pid=$2 _
    # A session started in a process group of its own (rig_session) ends
    # with everything it started.
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return; }
        sleep 0.05
    done
    echo "rig: $what (pid $pid) did not end within 10 s of SIGTERM; killed" >&2
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

# rig_wait TRIES WHAT PID COMMAND...: polls COMMAND every 50 ms until it
# succeeds; fails early, with the log RIG_DIR/WHAT.log, when PID has ended.
rig_wait() {
    local tries=$1 what=$2 pid=$3 _
    shift 3
    for _ in $(seq "$tries"); do
        "$@" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "rig: $what ended while starting" >&2
            sed 's/^/     /' "$RIG_DIR/$what.log" >&2 2>/dev/null
            return 1
        fi
        sleep 0.05
    done
    "$@" && return 0
    echo "rig: $what did not come up" >&2
    sed 's/^/     /' "$RIG_DIR/$what.log" >&2 2>/dev/null
    return 1
}

# rig_xvfb WIDTHxHEIGHT: an X server on a free display (the server picks it).
# -noreset: Xvfb resets when its last client disconnects and refuses a client
# that connects during the reset, so a program started right after another
# ended would now and then find no display.
rig_xvfb() {
    local size=${1:-1280x1024} file="$RIG_DIR/xvfb-display"
    : >"$file"
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$file" 2>"$RIG_DIR/xvfb.log" &
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 200 xvfb "$pid" test -s "$file" || return 1
    export DISPLAY=":$(cat "$file")"
    xdpyinfo >/dev/null 2>&1 || { echo "rig: Xvfb on $DISPLAY takes no client" >&2; return 1; }
}

# rig_xvfb_monitors: one X screen of 2646x1024 split into two RandR monitors,
# "LEFT" 1366x768 at the origin, the primary (it holds the screen's only
# output, made the primary one), and "RIGHT" 1280x1024 beside it: Qt and
# window managers see two monitors side by side.
RIG_LEFT_MONITOR="1366 768 0 0"
RIG_RIGHT_MONITOR="1280 1024 1366 0"
rig_xvfb_monitors() {
    rig_xvfb 2646x1024 || return 1
    # Giving the output to a monitor of our own replaces the one the server
    # made for it.
    xrandr --setmonitor LEFT 1366/361x768/203+0+0 screen >"$RIG_DIR/xrandr.log" 2>&1 &&
        xrandr --setmonitor RIGHT 1280/338x1024/270+1366+0 none >>"$RIG_DIR/xrandr.log" 2>&1 &&
        xrandr --output screen --primary >>"$RIG_DIR/xrandr.log" 2>&1 ||
        { echo "rig: xrandr --setmonitor failed" >&2; cat "$RIG_DIR/xrandr.log" >&2; return 1; }
    # What a client reads (RandR 1.5 monitors, as Qt's xcb plugin does): the
    # two monitors and nothing else.
    local seen
    seen=$(xrandr --listmonitors | sed -n 's/^ *[0-9]*: [+*]*\([A-Z]*\) \([0-9]*\)\/[0-9]*x\([0-9]*\)\/[0-9]*+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4 \5/p' | sort)
    [ "$seen" = "LEFT $RIG_LEFT_MONITOR"$'\n'"RIGHT $RIG_RIGHT_MONITOR" ] ||
        { echo "rig: the X server lists other monitors:" >&2; xrandr --listmonitors >&2; return 1; }
    xrandr --verbose | grep -q '^screen connected primary' ||
        { echo "rig: the output of the left monitor is not the primary one" >&2; return 1; }
}

# rig_bus NAME: a D-Bus daemon of its own, with a session bus's
# configuration; its address in RIG_BUS_ADDRESS.
rig_bus() {
    local out="$RIG_DIR/$1"
    : >"$out.address"
    dbus-daemon --session --nofork --print-address=3 3>"$out.address" >"$RIG_DIR/$1.log" 2>&1 &
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 200 "$1" "$pid" test -s "$out.address" || return 1
    RIG_BUS_ADDRESS=$(head -1 "$out.address")
}

# rig_dbus: a D-Bus session bus of its own, as every desktop session has; the
# program then never starts one of its own on demand.
rig_dbus() {
    rig_bus dbus || return 1
    export DBUS_SESSION_BUS_ADDRESS=$RIG_BUS_ADDRESS
}

# The window named by the root's _NET_SUPPORTING_WM_CHECK, when that window
# names itself the same way (a stale property of a window manager that has
# ended points at a window that is gone).
wm_check_window() {
    local w
    w=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$w" ] || return 1
    [ "$(xprop -id "$w" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')" = "$w" ] || return 1
    echo "$w"
}

# wm_manages WIN: a window manager frames the window: it carries WM_STATE,
# which only a window manager sets, and _NET_FRAME_EXTENTS with a title bar.
wm_manages() {
    [ -n "$1" ] || { echo "     no window"; return 1; }
    [ -n "$(wm_check_window)" ] || { echo "     no window manager names itself on the root window"; return 1; }
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state' ||
        { echo "     window $1 has no WM_STATE"; return 1; }
    local ext top
    ext=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *\([0-9, ]*\)$/\1/p')
    top=$(awk -F', *' '{ print $3 }' <<<"$ext")
    [ -n "$ext" ] && [ "${top:-0}" -gt 0 ] ||
        { echo "     window $1 has no frame with a title bar (_NET_FRAME_EXTENTS \"$ext\")"; return 1; }
}

# rig_wm NAME: the window manager NAME (mutter, kwin, openbox, xfwm4, metacity
# or icewm) on DISPLAY, inside the session bus of rig_dbus (xfwm4, mutter and
# KWin read their settings over it), with configuration of its own rather
# than the user's. Returns once it has taken the screen; sets RIG_WM.
rig_wm() {
    local wm=$1 cmd
    case "$wm" in
    # GNOME's window manager, compositing as in a GNOME session on X11.
    mutter) cmd=(mutter --x11 --replace --sm-disable) ;;
    # KDE's, with its default Breeze decoration; without compositing, which
    # changes no frame and would only load the machine.
    kwin) cmd=(env KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace) ;;
    openbox) cmd=(openbox --sm-disable) ;;
    xfwm4) cmd=(xfwm4 --compositor=off) ;;
    metacity) cmd=(metacity --replace --sm-disable --no-composite) ;;
    icewm) cmd=(icewm) ;;
    *) echo "rig: no window manager called $wm" >&2; return 1 ;;
    esac
    local exe=${cmd[0]}
    [ "$exe" = env ] && exe=${cmd[3]}
    command -v "$exe" >/dev/null || { echo "rig: $wm is not installed (tools/bootstrap.sh)" >&2; return 1; }
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "rig: $wm needs rig_dbus first" >&2; return 1; }
    mkdir -p "$RIG_DIR/wm-config"
    # GSettings in memory: nothing read from, or written to, the user's dconf.
    XDG_CONFIG_HOME="$RIG_DIR/wm-config" ICEWM_PRIVCFG="$RIG_DIR/wm-config" GSETTINGS_BACKEND=memory \
        SESSION_MANAGER= "${cmd[@]}" >"$RIG_DIR/$wm.log" 2>&1 &
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 400 "$wm" "$pid" wm_check_window >/dev/null || return 1
    RIG_WM=$wm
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
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 400 weston "$pid" test -S "$XDG_RUNTIME_DIR/$socket" || return 1
    export WAYLAND_DISPLAY="$socket"
    unset DISPLAY
    if [ "$xwayland" = xwayland ]; then
        # The compositor starts XWayland on the first X client, on the display
        # it names in its log.
        rig_wait 400 weston "$pid" grep -q 'xserver listening on display' "$RIG_DIR/weston.log" || return 1
        DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$RIG_DIR/weston.log" | head -1)
        export DISPLAY
        xdpyinfo >/dev/null 2>&1 || { echo "rig: XWayland on $DISPLAY takes no client" >&2; return 1; }
    fi
}

# rig_session NAME WIDTHxHEIGHT: a desktop session on Wayland as its users
# run it, in a session bus of its own (dbus-run-session), the program to go on
# XWayland: "gnome-wayland" is mutter as GNOME's compositor on a headless
# virtual monitor, "kde-wayland" KWin's Wayland compositor on a virtual
# output. Each starts XWayland and runs a command in the session; that
# command writes the session's environment, which is exported here
# (WAYLAND_DISPLAY, DISPLAY, XAUTHORITY, XDG_SESSION_TYPE=wayland), and stays
# until the rig ends the session's process group. Returns once the window
# manager has taken XWayland's screen. XWayland here is rootless: there is no
# root image, pixels are read per window (RIG_ROOTLESS=1).
rig_session() {
    local name=$1 size=$2 cmd
    export XDG_RUNTIME_DIR="$RIG_DIR/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    local envfile="$RIG_DIR/session.env"
    local stay=(sh -c 'env >"$1.part" && mv "$1.part" "$1" && exec sleep 100000' sh "$envfile")
    case "$name" in
    gnome-wayland)
        command -v mutter >/dev/null || { echo "rig: mutter is not installed (tools/bootstrap.sh)" >&2; return 1; }
        cmd=(mutter --wayland --headless --virtual-monitor "$size" -- "${stay[@]}")
        ;;
    kde-wayland)
        command -v kwin_wayland >/dev/null || { echo "rig: kwin_wayland is not installed (tools/bootstrap.sh)" >&2; return 1; }
        # The packaged binary carries a file capability that a container may
        # refuse to run; a copy has none. It must keep its name, which its
        # platform plugin checks.
        mkdir -p "$RIG_DIR/kwin"
        cp "$(command -v kwin_wayland)" "$RIG_DIR/kwin/kwin_wayland"
        cmd=("$RIG_DIR/kwin/kwin_wayland" --virtual --xwayland --width "${size%x*}" --height "${size#*x}"
            --exit-with-session "$(printf '%q ' "${stay[@]}")")
        ;;
    *) echo "rig: no session called $name" >&2; return 1 ;;
    esac
    mkdir -p "$RIG_DIR/wm-config"
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
    XDG_CONFIG_HOME="$RIG_DIR/wm-config" GSETTINGS_BACKEND=memory SESSION_MANAGER= \
        setsid dbus-run-session -- "${cmd[@]}" >"$RIG_DIR/$name.log" 2>&1 &
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 600 "$name" "$pid" test -s "$envfile" || return 1
    local var
    for var in WAYLAND_DISPLAY DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS; do
        export "$var=$(sed -n "s/^$var=//p" "$envfile" | head -1)"
    done
    export XDG_SESSION_TYPE=wayland RIG_ROOTLESS=1
    [ -n "$DISPLAY" ] || { echo "rig: $name started no XWayland" >&2; return 1; }
    xdpyinfo >/dev/null 2>&1 || { echo "rig: XWayland of $name on $DISPLAY takes no client" >&2; return 1; }
    rig_wait 400 "$name" "$pid" wm_check_window >/dev/null || return 1
    RIG_WM=$name
}

# ---- The real desktops: a shell with its panels on its window manager.

# rig_system_bus: a D-Bus bus of its own as the system bus
# (DBUS_SYSTEM_BUS_ADDRESS). GNOME Shell looks up logind there; it finds
# none and carries on, where the machine's own system bus (or none) would
# let it fail or touch the real seat.
rig_system_bus() {
    rig_bus system-bus || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=$RIG_BUS_ADDRESS
    RIG_SYSTEM_BUS=1
}

# The work area the window manager announces (_NET_WORKAREA of the first
# desktop), "LEFT TOP WIDTH HEIGHT".
work_area() {
    xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^[^=]*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}
# work_area_leaves EDGE: a panel reserves that edge (top or bottom) of the
# screen: the work area leaves it out.
work_area_leaves() {
    local x y w h sh
    read -r x y w h < <(work_area) || return 1
    sh=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *[0-9]*x\([0-9]*\) pixels.*/\1/p')
    case "$1" in
    top) [ "${y:-0}" -gt 0 ] ;;
    bottom) [ "${y:-0}" -eq 0 ] && [ $((y + h)) -lt "${sh:-0}" ] ;;
    esac
}

# GNOME Shell's overview, which it opens as it starts: OverviewActive on the
# session bus. It answers once the shell's interface is up.
gnome_overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null |
        sed -n 's/^(<\(true\|false\)>,)$/\1/p'
}
# gnome_shell_ready PID: the shell serves: it manages the screen, its top bar
# reserves the top edge, and its overview is closed (it is asked to close it,
# as a user leaving it would).
gnome_shell_ready() {
    local state
    [ -n "$(wm_check_window)" ] && work_area_leaves top || return 1
    state=$(gnome_overview)
    [ "$state" = false ] && return 0
    [ "$state" = true ] && gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive "<false>" >/dev/null 2>&1
    return 1
}

# rig_desktop NAME: the desktop NAME on DISPLAY, in the session bus of
# rig_dbus, with configuration of its own: "gnome-shell" is GNOME Shell as
# GNOME's X11 session runs it (its own compositing mutter, the top bar),
# "plasma" KDE Plasma (plasmashell, its panel on the bottom edge, on KWin
# compositing as Plasma's), "xfce" xfce4-panel with its default panels (the
# top one reserves the top edge) on xfwm4 compositing as Xfce's. Returns once
# the window manager has taken the screen and the shell's panel reserves its
# edge; sets RIG_WM.
rig_desktop() {
    local name=$1 wm shell edge
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "rig: $name needs rig_dbus first" >&2; return 1; }
    export XDG_RUNTIME_DIR="$RIG_DIR/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$RIG_DIR/config" "$RIG_DIR/data" "$RIG_DIR/cache"
    case "$name" in
    gnome-shell)
        command -v gnome-shell >/dev/null || { echo "rig: gnome-shell is not installed (tools/bootstrap.sh)" >&2; return 1; }
        rig_system_bus || return 1
        wm=(gnome-shell --x11 --replace --sm-disable)
        RIG_DESKTOP=GNOME
        ;;
    plasma)
        command -v plasmashell >/dev/null || { echo "rig: plasmashell is not installed (tools/bootstrap.sh)" >&2; return 1; }
        wm=(env QT_QPA_PLATFORM=xcb kwin_x11 --replace)
        shell=(env QT_QPA_PLATFORM=xcb plasmashell)
        edge=bottom
        RIG_DESKTOP=KDE
        ;;
    xfce)
        command -v xfce4-panel >/dev/null || { echo "rig: xfce4-panel is not installed (tools/bootstrap.sh)" >&2; return 1; }
        # The panels a new Xfce user chooses at the panel's first start
        # ("Use default config"), without the question.
        mkdir -p "$RIG_DIR/config/xfce4/xfconf/xfce-perchannel-xml"
        cp /etc/xdg/xfce4/panel/default.xml "$RIG_DIR/config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" ||
            { echo "rig: no default panel layout of xfce4-panel" >&2; return 1; }
        wm=(xfwm4 --compositor=on)
        shell=(xfce4-panel)
        edge=top
        RIG_DESKTOP=XFCE
        ;;
    *) echo "rig: no desktop called $name" >&2; return 1 ;;
    esac
    local env=(XDG_CONFIG_HOME="$RIG_DIR/config" XDG_DATA_HOME="$RIG_DIR/data" XDG_CACHE_HOME="$RIG_DIR/cache"
        GSETTINGS_BACKEND=memory SESSION_MANAGER=)
    env "${env[@]}" "${wm[@]}" >"$RIG_DIR/$name-wm.log" 2>&1 &
    local pid=$!
    RIG_PIDS+=($pid)
    if [ "$name" = gnome-shell ]; then
        rig_wait 600 "$name-wm" "$pid" gnome_shell_ready || return 1
    else
        rig_wait 400 "$name-wm" "$pid" wm_check_window >/dev/null || return 1
        env "${env[@]}" "${shell[@]}" >"$RIG_DIR/$name-shell.log" 2>&1 &
        pid=$!
        RIG_PIDS+=($pid)
        rig_wait 600 "$name-shell" "$pid" work_area_leaves "$edge" || return 1
    fi
    # The desktop a session names to its programs.
    export XDG_CURRENT_DESKTOP=$RIG_DESKTOP
    RIG_WM=$name
}

# rig_gnome_shell_wayland WIDTHxHEIGHT: GNOME Shell as GNOME's Wayland
# session runs it, on a headless virtual monitor, in a session bus of its
# own (rig_dbus) and a system bus of its own, with the XWayland it starts;
# exports WAYLAND_DISPLAY, DISPLAY and XAUTHORITY from what it says it uses.
# Returns once the shell serves (gnome_shell_ready). XWayland here is
# rootless: pixels are read per window (RIG_ROOTLESS=1).
rig_gnome_shell_wayland() {
    local size=$1
    command -v gnome-shell >/dev/null || { echo "rig: gnome-shell is not installed (tools/bootstrap.sh)" >&2; return 1; }
    rig_dbus && rig_system_bus || return 1
    export XDG_RUNTIME_DIR="$RIG_DIR/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$RIG_DIR/config" "$RIG_DIR/data" "$RIG_DIR/cache"
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
    local log="$RIG_DIR/gnome-shell-wayland.log"
    XDG_CONFIG_HOME="$RIG_DIR/config" XDG_DATA_HOME="$RIG_DIR/data" XDG_CACHE_HOME="$RIG_DIR/cache" \
        GSETTINGS_BACKEND=memory SESSION_MANAGER= \
        setsid gnome-shell --wayland --headless --virtual-monitor "$size" >"$log" 2>&1 &
    local pid=$!
    RIG_PIDS+=($pid)
    rig_wait 600 gnome-shell-wayland "$pid" grep -q 'Using public X11 display' "$log" || return 1
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -1)
    WAYLAND_DISPLAY=$(sed -n "s/.*Using Wayland display name '\([^']*\)'.*/\1/p" "$log" | head -1)
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    export DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_TYPE=wayland RIG_ROOTLESS=1
    [ -n "$DISPLAY" ] && [ -n "$WAYLAND_DISPLAY" ] && [ -n "$XAUTHORITY" ] ||
        { echo "rig: gnome-shell-wayland named no X display, Wayland display or X authority" >&2; return 1; }
    xdpyinfo >/dev/null 2>&1 || { echo "rig: XWayland of gnome-shell-wayland on $DISPLAY takes no client" >&2; return 1; }
    rig_wait 600 gnome-shell-wayland "$pid" gnome_shell_ready || return 1
    RIG_DESKTOP=GNOME
    export XDG_CURRENT_DESKTOP=$RIG_DESKTOP
    RIG_WM=gnome-shell-wayland
}
