#!/usr/bin/env bash
# End-to-end: starts the real program and drives it with the pointer and
# keyboard as a user would. Prints "N passed, N failed".
#   run_e2e.sh EXE            bare Xvfb at 1280x1024, no window manager
#   run_e2e.sh EXE openbox    under a window manager with a D-Bus session, at
#                             1280x1024 (every scenario), 1366x768 and 1024x768
#   run_e2e.sh EXE wayland    a headless Wayland compositor with XWayland
set -uo pipefail
EXE=$1
MODE=${2:-bare}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/rig.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
APP_PID=
trap 'kill $APP_PID 2>/dev/null; rig_stop' EXIT
trap 'exit 1' TERM INT  # a timeout still ends the program and the rig

passed=0
failed=0
check() {  # check NAME COMMAND...
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"
    else failed=$((failed + 1)); echo "FAIL $name"; fi
}

. "$HERE/helpers.sh"
. "$HERE/scenarios.sh"

case "$MODE" in
bare)
    rig_init; rig_xvfb 1280x1024 || exit 1
    SCREEN_W=1280; SCREEN_H=1024; WM=
    run_scenarios
    ;;
openbox)
    for size in 1280x1024 1366x768 1024x768; do
        echo "--- openbox at $size"
        rig_init; rig_xvfb "$size" && rig_dbus && rig_openbox || exit 1
        SCREEN_W=${size%x*}; SCREEN_H=${size#*x}; WM=openbox
        [ "$size" = 1280x1024 ] && run_scenarios
        run_desktop_scenarios
        rig_stop
    done
    ;;
wayland)
    rig_init
    run_wayland_scenarios
    ;;
*) echo "unknown mode $MODE"; exit 2 ;;
esac

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
