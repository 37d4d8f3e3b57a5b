#!/usr/bin/env bash
# Screen readers: starts the real program on its own Xvfb display, under a
# window manager, inside a D-Bus session with the accessibility bus, and
# drives it through AT-SPI alone (a11y_check.py). Prints "N passed, N failed".
# The checker finds the program on the bus by its process id.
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
"$EXE" >"$WORK/app.log" 2>&1 &
APP_PID=$!

PY=$("$HERE/pyatspi_python.sh") || { echo "FAIL no python3 on PATH imports pyatspi"; exit 1; }
AT_SPI_BUS_ADDRESS=$A11Y_BUS "$PY" "$HERE/a11y_check.py" --pid "$APP_PID" "$@"
rc=$?

# The check ends with File > Exit: the program must end by itself, with exit
# code 0 and no sanitizer report.
for _ in $(seq 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then
    echo "FAIL the program is still running after File > Exit"
    cat "$WORK/app.log"
    rc=1
else
    wait "$APP_PID"
    app_rc=$?
    APP_PID=""
    if [ "$app_rc" -ne 0 ] || grep -q -E "ERROR: AddressSanitizer|runtime error:" "$WORK/app.log"; then
        echo "FAIL the program ended with exit code $app_rc"
        cat "$WORK/app.log"
        rc=1
    else
        echo "ok   the program ended cleanly"
    fi
fi
exit $rc
