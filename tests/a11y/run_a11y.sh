#!/usr/bin/env bash
# Screen readers: starts the real program on its own Xvfb display, under a
# window manager, inside a D-Bus session with the accessibility bus, and
# drives it through AT-SPI alone (a11y_check.py). Prints "N passed, N failed".
# Usage: run_a11y.sh EXECUTABLE [--dump]
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=$1
shift

# The desktop the program runs on: its own X display, a D-Bus session bus
# (the accessibility bus launcher is activated on it when the program asks for
# the bus address) and a window manager.
. "$HERE/../e2e/rig.sh"
APP_PID=""
rig_init
WORK=$RIG_DIR
trap 'kill $APP_PID 2>/dev/null; rig_stop' EXIT
rig_xvfb 1280x1024 || exit 1
rig_dbus || exit 1
if command -v openbox >/dev/null; then rig_openbox || exit 1; fi
unset QT_QPA_PLATFORM

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
"$EXE" >"$WORK/app.log" 2>&1 &
APP_PID=$!

# The distribution's interpreter holds pyatspi; another python3 may come
# first on PATH, so take the first one that can import it.
PY=python3
for candidate in $(type -a -p python3); do
    if "$candidate" -c "import pyatspi" 2>/dev/null; then PY=$candidate; break; fi
done
"$PY" "$HERE/a11y_check.py" "$@"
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
