#!/usr/bin/env bash
# Start-to-exit leak run: starts the program under valgrind on its own Xvfb
# display, waits for the help window, leaves through File > Exit as a user
# would, and reports the bytes definitely lost. Library internals (Qt's,
# fontconfig's, X11's caches) are suppressed with leakcheck.supp; what is left
# is split into the records whose allocation passes through the program's own
# sources and the rest.
#   tests/robust/leakcheck.sh [EXECUTABLE]   (default build/vx4800-settings,
#   a build without sanitizers; `make build` makes one)
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
EXE=${1:-$ROOT/build/vx4800-settings}
[ -x "$EXE" ] || { echo "no executable at $EXE (make build)"; exit 2; }
. "$HERE/../e2e/rig.sh"
. "$HERE/../e2e/helpers.sh"
APP_PID=
rig_init
WORK=$RIG_DIR
trap 'stop_app; rig_stop' EXIT
rig_xvfb 1280x1024 || exit 1
unset QT_QPA_PLATFORM

LOG="$WORK/valgrind.log"
valgrind --leak-check=full --child-silent-after-fork=yes --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite \
    --suppressions="$HERE/leakcheck.supp" --num-callers=40 --fullpath-after= \
    --log-file="$LOG" "$EXE" >"$WORK/app.log" 2>&1 &
APP_PID=$!

# Under valgrind the start takes a good while. The help window follows the
# main window's first paint.
wait_window Setup 240 || { echo "the Setup window never appeared"; exit 1; }
wait_window "Instructions for Settings utility" 120 || { echo "the help window never appeared"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$(window_of Setup)")"
# File is the first menu of the bar at the top of the window; E&xit its entry.
xdotool mousemove $((X + 15)) $((Y + 10)) click 1
wait_menu 60 || { echo "a click on File opened no menu"; exit 1; }
xdotool key x
for _ in $(seq 600); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then
    echo "File > Exit did not end the program"; exit 1
fi
wait "$APP_PID"; rc=$?
APP_PID=
echo "exit code: $rc"

sed -n '/LEAK SUMMARY/,/suppressed:/p' "$LOG" | sed 's/^==[0-9]*== *//'
# Each loss record: its header line and its stack, up to the blank line.
awk -v root="$ROOT/" '
    /^==[0-9]+== [0-9,]+ (\([0-9,]+ direct, [0-9,]+ indirect\) )?bytes in [0-9,]+ blocks are definitely lost/ {
        inrec = 1; ours = 0; header = $0
        line = $0; sub(/^==[0-9]+== /, "", line); split(line, w, " "); bytes = w[1]; gsub(",", "", bytes)
        next
    }
    inrec && /^==[0-9]+== *$/ {
        if (ours) { own += bytes; n++; print "  ours: " substr(header, index(header, " ") + 1) }
        else lib += bytes
        inrec = 0; next
    }
    inrec && index($0, root) { ours = 1 }
    END {
        printf "definitely lost through the program'"'"'s own code: %d bytes in %d records\n", own, n
        printf "definitely lost elsewhere (not suppressed): %d bytes\n", lib
    }' "$LOG"
cp "$LOG" "${LEAKCHECK_LOG:-/dev/null}" 2>/dev/null || true
