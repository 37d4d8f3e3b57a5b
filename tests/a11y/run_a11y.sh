#!/usr/bin/env bash
# Screen readers: starts the real program on its own Xvfb display, under a
# window manager, inside a D-Bus session with the accessibility bus, and
# drives it through AT-SPI alone (a11y_check.py), twice: with Qt's own
# platform theme, and with GTK's (Debian's qt6-gtk-platformtheme), which
# brings GTK and its accessibility bridge into the program. Prints "N passed,
# N failed" for each. The checker finds the program on the bus by its
# process id.
# Usage: run_a11y.sh EXECUTABLE [--dump]
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=$1
shift

# The desktop the program runs on: its own X display, a D-Bus session bus, a
# window manager, and the accessibility bus that the session bus starts on
# request. The program and the reader both use that bus, whatever bus the
# environment of the run names: nothing the run starts inherits
# AT_SPI_BUS_ADDRESS (the registry daemon would take it, and Qt 6.4's bridge
# stays off when it is set); the program finds the bus through the session
# bus, the reader is given its address.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
. "$HERE/../e2e/rig.sh"
APP_PID=""
rig_init
WORK=$RIG_DIR
trap '[ -n "$APP_PID" ] && end_process "the program" "$APP_PID"; rig_stop' EXIT
trap 'exit 1' TERM INT
rig_xvfb 1280x1024 && rig_dbus && rig_wm openbox || { echo "FAIL the desktop of the run did not come up"; exit 1; }
A11Y_BUS=$(dbus-send --session --print-reply=literal --reply-timeout=20000 --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress 2>"$WORK/a11y-bus.log" | tr -d ' ')
[ -n "$A11Y_BUS" ] || { echo "FAIL the session bus started no accessibility bus"; cat "$WORK/a11y-bus.log"; exit 1; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
PY=$("$HERE/pyatspi_python.sh") || { echo "FAIL no python3 on PATH imports pyatspi"; exit 1; }

# loads_library PID NAME: the process has mapped a library of that name
# (Qt loads its platform theme while the application object is made, before
# any window); false once the process has ended.
loads_library() {
    local _
    for _ in $(seq 100); do
        grep -q "/$2" "/proc/$1/maps" 2>/dev/null && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# run_program LABEL THEME [VARIABLE=VALUE...]: starts the program with those
# variables, checks that Qt loaded the platform theme plugin THEME (none
# when "-"), drives the program through AT-SPI, and checks that File > Exit
# ended it by itself, with exit code 0 and no sanitizer report.
run_program() {
    local label=$1 theme=$2 rc=0
    shift 2
    echo "--- $label"
    env "$@" "$EXE" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    if [ "$theme" != - ]; then
        if loads_library "$APP_PID" "$theme"; then
            echo "ok   Qt loads the platform theme $theme"
        else
            echo "FAIL Qt loads the platform theme $theme (tools/bootstrap.sh installs it)"
            rc=1
        fi
    fi
    AT_SPI_BUS_ADDRESS=$A11Y_BUS "$PY" "$HERE/a11y_check.py" --pid "$APP_PID" "${ARGS[@]}" || rc=1

    for _ in $(seq 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "FAIL the program is still running after File > Exit"
        cat "$WORK/app.log"
        end_process "the program" "$APP_PID"
        APP_PID=""
        return 1
    fi
    wait "$APP_PID"
    local app_rc=$?
    APP_PID=""
    if [ "$app_rc" -ne 0 ] || grep -q -E "ERROR: AddressSanitizer|runtime error:" "$WORK/app.log"; then
        echo "FAIL the program ended with exit code $app_rc"
        cat "$WORK/app.log"
        return 1
    fi
    echo "ok   the program ended cleanly"
    return $rc
}

# Qt's own theme, then GTK's platform theme as GNOME and other GTK desktops
# get it once Debian's qt6-gtk-platformtheme is installed: GTK then runs
# inside the program, with an accessibility bridge of its own.
ARGS=("$@")
rc=0
run_program "Qt's own platform theme" - || rc=1
run_program "GTK's platform theme, as on GNOME" libqgtk3.so XDG_CURRENT_DESKTOP=GNOME || rc=1
exit $rc
