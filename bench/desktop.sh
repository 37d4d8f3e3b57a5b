#!/usr/bin/env bash
# Runs a command as on a desktop: its own Xvfb screen of 1280x1024, a D-Bus
# session and a window manager (openbox) that owns the screen before the
# command starts. Usage: bench/desktop.sh COMMAND [ARGS...]
#   bench/desktop.sh build-bench/bench/startup_stages
#   bench/desktop.sh valgrind --tool=callgrind build-bench/bench/startup_stages
set -euo pipefail
if [ -z "${VX_DESKTOP_INNER:-}" ]; then
    for tool in Xvfb openbox dbus-run-session xprop; do
        command -v "$tool" >/dev/null || { echo "desktop.sh: $tool is missing (tools/bootstrap.sh)" >&2; exit 1; }
    done
    displayfile=$(mktemp)
    # -noreset: an Xvfb left by its last client resets and refuses whoever
    # connects meanwhile, which the runs one after another would meet.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
    for _ in $(seq 200); do [ -s "$displayfile" ] && break; sleep 0.05; done
    [ -s "$displayfile" ] || { echo "desktop.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$displayfile")"
    VX_DESKTOP_INNER=1 dbus-run-session -- "$0" "$@"
    exit
fi
unset VX_DESKTOP_INNER
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
# The window manager has taken the screen once it has set its check window.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "desktop.sh: openbox did not take the screen" >&2; exit 1; }
"$@"
