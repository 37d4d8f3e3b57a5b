#!/usr/bin/env bash
# End-to-end: starts the real program and drives it with the pointer and
# keyboard as a user would. Prints "N passed, N failed"; fails when a check
# fails or a rig does not come up.
#   run_e2e.sh EXE            bare Xvfb at 1280x1024 with a D-Bus session and
#                             no window manager; then a display with no server
#   run_e2e.sh EXE openbox    under openbox with a D-Bus session at 1280x1024
#                             (every scenario), 1366x768 and 1024x768
#   run_e2e.sh EXE xfwm4|metacity|icewm
#                             the popup and title scenarios under that window
#                             manager at 1280x1024 (metacity also at 1366x768)
#   run_e2e.sh EXE mutter|kwin
#                             GNOME's and KDE's window managers on X11: the
#                             popup, title, key and restore scenarios at
#                             1280x1024 and 1366x768
#   run_e2e.sh EXE gnome-wayland|kde-wayland
#                             GNOME and KDE Plasma Wayland sessions, the
#                             program on XWayland: the same scenarios (KDE's,
#                             whose frames arrive in their own time, three
#                             times over)
#   run_e2e.sh EXE gnome-shell|gnome-shell-wayland|plasma|xfce
#                             the real desktops with their panels: GNOME Shell
#                             on X11 and on Wayland (the program on XWayland),
#                             KDE Plasma on KWin, Xfce's panels on xfwm4: the
#                             popup, title, key and restore scenarios at
#                             1280x1024
#   run_e2e.sh EXE monitors   two monitors under openbox: the main window
#                             maximized on the primary one, then on the other
#   run_e2e.sh EXE wayland    a headless Wayland compositor, with XWayland and
#                             without
#   run_e2e.sh EXE screen-WM  under WM (openbox, mutter, icewm, kwin, xfwm4):
#                             the screen shrinks, a panel appears, a monitor
#                             holding the main window goes
set -uo pipefail
EXE=$1
MODE=${2:-bare}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/rig.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE AT_SPI_BUS_ADDRESS
APP_PID=
trap 'stop_app; rig_stop' EXIT
trap 'exit 1' TERM INT # a timeout still ends the program and the rig

passed=0
failed=0
check() {  # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
        return 1
    fi
}

. "$HERE/helpers.sh"
. "$HERE/scenarios.sh"

# desktop WM SIZE SCENARIO...: a fresh desktop of that size under that window
# manager, for the scenarios given.
desktop() {
    local wm=$1 size=$2
    shift 2
    echo "--- $wm at $size"
    rig_init
    local up='rig_xvfb "$size" && rig_dbus && rig_wm "$wm"' what="Xvfb, D-Bus session, $wm"
    case "$wm" in
    gnome-wayland | kde-wayland) up='rig_session "$wm" "$size"' what="$wm session with XWayland" ;;
    gnome-shell | plasma | xfce) up='rig_xvfb "$size" && rig_dbus && rig_desktop "$wm"' what="Xvfb, D-Bus session, $wm" ;;
    gnome-shell-wayland) up='rig_gnome_shell_wayland "$size"' what="GNOME Shell on Wayland with XWayland" ;;
    esac
    if check "[$wm $size] the desktop comes up: $what" eval "$up"; then
        SCREEN_W=${size%x*}
        SCREEN_H=${size#*x}
        run_each "$@"
    fi
    stop_app
    rig_stop
}

case "$MODE" in
bare)
    rig_init
    if check "the bare desktop comes up: Xvfb and a D-Bus session" eval 'rig_xvfb 1280x1024 && rig_dbus'; then
        SCREEN_W=1280
        SCREEN_H=1024
        run_scenarios
    fi
    stop_app
    scenario_display_without_server
    rig_stop
    ;;
openbox)
    desktop openbox 1280x1024 scenario_help_and_start scenario_menu_and_next scenario_type_base_address \
        scenario_exit_from_menu scenario_circle_visits scenario_popups_and_titles scenario_keys_and_restore \
        scenario_dead_keys_and_chords scenario_qt_options scenario_gtk_theme_looks_the_same scenario_kept_sizes
    for size in 1366x768 1024x768; do
        desktop openbox "$size" scenario_popups_and_titles scenario_keys_and_restore
    done
    ;;
xfwm4 | icewm)
    desktop "$MODE" 1280x1024 scenario_popups_and_titles scenario_kept_sizes
    ;;
metacity)
    for size in 1280x1024 1366x768; do
        desktop metacity "$size" scenario_popups_and_titles
    done
    desktop metacity 1280x1024 scenario_kept_sizes
    ;;
mutter | kwin | gnome-wayland)
    for size in 1280x1024 1366x768; do
        desktop "$MODE" "$size" scenario_popups_and_titles scenario_keys_and_restore scenario_kept_sizes
    done
    # A frame told late once kept the help window's outer size under KWin.
    [ "$MODE" = kwin ] && desktop kwin 1280x1024 scenario_help_size_ten_starts
    ;;
kde-wayland)
    for size in 1280x1024 1366x768 1280x1024; do
        desktop "$MODE" "$size" scenario_popups_and_titles scenario_keys_and_restore
    done
    desktop "$MODE" 1280x1024 scenario_kept_sizes
    ;;
gnome-shell | gnome-shell-wayland | plasma | xfce)
    desktop "$MODE" 1280x1024 scenario_popups_and_titles scenario_keys_and_restore
    ;;
monitors)
    # The one-monitor places first, at the sizes of the two monitors.
    for size in 1280x1024 1366x768; do
        desktop openbox "$size" scenario_popups_and_titles
    done
    echo "--- openbox on two monitors"
    rig_init
    if check "[openbox two monitors] the desktop comes up: Xvfb with two RandR monitors, D-Bus session, openbox" \
        eval 'rig_xvfb_monitors && rig_dbus && rig_wm openbox'; then
        SCREEN_W=2646
        SCREEN_H=1024
        run_each scenario_main_on_left_monitor scenario_main_on_right_monitor
    fi
    stop_app
    rig_stop
    ;;
screen-*)
    # The desktop changing under the program: the screen shrinks, a panel
    # appears, a monitor holding the main window goes.
    wm=${MODE#screen-}
    desktop "$wm" 1280x1024 scenario_screen_shrinks
    desktop "$wm" 1280x1024 scenario_panel_appears
    echo "--- $wm on two monitors"
    rig_init
    if check "[$wm two monitors] the desktop comes up: Xvfb with two RandR monitors, D-Bus session, $wm" \
        eval 'rig_xvfb_monitors && rig_dbus && rig_wm "$wm"'; then
        SCREEN_W=2646
        SCREEN_H=1024
        case "$wm" in
        # They take their monitors from the outputs, and Xvfb has one: a
        # RandR monitor made or removed by xrandr --setmonitor is nothing to
        # them (mutter and KWin see one monitor of 2646x1024, xfwm4 keeps
        # every window on the output's monitor).
        mutter | kwin | xfwm4) echo "     $wm takes no window onto a second monitor on this rig: no monitor can go" ;;
        *) run_each scenario_monitor_goes ;;
        esac
    fi
    stop_app
    rig_stop
    ;;
wayland)
    run_wayland_scenarios
    ;;
*)
    echo "unknown mode $MODE"
    exit 2
    ;;
esac

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
