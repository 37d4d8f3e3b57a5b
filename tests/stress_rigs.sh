#!/usr/bin/env bash
# Stress of the test rigs, run by hand (not part of make test): brings up a
# rig N times and, on each, starts the program twice, the second time right
# after the first has ended (when an X server that resets would refuse it).
# A start counts as refused when the program ends saying it could not connect
# to its display, as failed when it ends otherwise or shows no main window
# within 30 s. Prints one line per rig, and the failures as they happen.
#   tests/stress_rigs.sh EXE [N] [RIG...]
# RIG is bare (Xvfb and a D-Bus session), openbox, xfwm4, metacity, icewm
# (Xvfb, a D-Bus session and that window manager), weston (a headless
# Wayland compositor with XWayland), or a real desktop: gnome-shell, plasma,
# xfce (on Xvfb) or gnome-shell-wayland; by default bare, openbox and weston.
# N defaults to 200. Exits non-zero when anything failed.
set -uo pipefail
EXE=$(realpath "${1:?usage: tests/stress_rigs.sh EXE [N] [RIG...]}")
N=${2:-200}
shift $(($# >= 2 ? 2 : 1))
RIGS=("$@")
[ ${#RIGS[@]} -gt 0 ] || RIGS=(bare openbox weston)
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/e2e/rig.sh"
. "$HERE/e2e/helpers.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE AT_SPI_BUS_ADDRESS
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
APP_PID=
RIG_ERROR=$(mktemp)
trap 'stop_app; rig_stop; rm -f "$RIG_ERROR"' EXIT
trap 'exit 1' TERM INT

# up RIG: brings the rig up on a fresh RIG_DIR.
up() {
    rig_init
    case "$1" in
    bare) rig_xvfb 1280x1024 && rig_dbus ;;
    openbox | xfwm4 | metacity | icewm) rig_xvfb 1280x1024 && rig_dbus && rig_wm "$1" ;;
    weston) rig_weston 1280x1024 xwayland ;;
    gnome-shell | plasma | xfce) rig_xvfb 1280x1024 && rig_dbus && rig_desktop "$1" ;;
    gnome-shell-wayland) rig_gnome_shell_wayland 1280x1024 ;;
    *) echo "unknown rig $1" >&2; return 1 ;;
    esac
}

# start_once: starts the program, waits for its main window or its end, and
# ends it. Sets RESULT to ok, refused or failed (with the reason on standard
# error). Runs in this shell, so that the exit trap knows the program.
start_once() {
    local log="$RIG_DIR/app.log" _
    XDG_SESSION_TYPE=${SESSION_TYPE:-} "$EXE" >"$log" 2>&1 &
    APP_PID=$!
    for _ in $(seq 300); do
        if [ -n "$(window_of Setup)" ]; then
            stop_app
            # The window must be gone before the next start looks for one.
            wait_gone Setup >&2
            RESULT=ok
            return
        fi
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID"
            local rc=$?
            APP_PID=
            if grep -q "cannot connect to the X display" "$log"; then
                RESULT=refused
            else
                RESULT=failed
            fi
            echo "     start ended with exit code $rc: $(head -3 "$log" | tr '\n' ' ')" >&2
            return
        fi
        sleep 0.1
    done
    stop_app
    RESULT=failed
    echo "     no main window within 30 s" >&2
}

command -v dbus-launch >/dev/null && echo "note: dbus-launch is installed here; its session bus may hide the X server's reset"
failures=0
for rig in "${RIGS[@]}"; do
    SESSION_TYPE=
    [ "$rig" = weston ] || [ "$rig" = gnome-shell-wayland ] && SESSION_TYPE=wayland
    rigs_failed=0 starts=0 refused=0 failed=0
    t0=$SECONDS
    for i in $(seq "$N"); do
        if ! up "$rig" 2>"$RIG_ERROR"; then
            rigs_failed=$((rigs_failed + 1))
            echo "  $rig #$i: the rig did not come up: $(tr '\n' ' ' <"$RIG_ERROR")"
            rig_stop
            continue
        fi
        for start in first again; do
            start_once 2>"$RIG_DIR/why"
            starts=$((starts + 1))
            case "$RESULT" in
            ok) ;;
            refused) refused=$((refused + 1)); echo "  $rig #$i ($start start): refused"; cat "$RIG_DIR/why" ;;
            *) failed=$((failed + 1)); echo "  $rig #$i ($start start): failed"; cat "$RIG_DIR/why" ;;
            esac
        done
        rig_stop
    done
    printf '%-9s %4d rigs, %3d failed; %4d starts, %3d refused, %3d failed otherwise; %5d s\n' \
        "$rig" "$N" "$rigs_failed" "$starts" "$refused" "$failed" $((SECONDS - t0))
    failures=$((failures + rigs_failed + refused + failed))
done
[ "$failures" -eq 0 ]
