#!/usr/bin/env bash
# Which source files each path of docs/ARCHITECTURE.md's "Where to start"
# passes through, measured on the real program: a build with coverage counts
# runs under Xvfb and openbox, its counters are zeroed before a path and
# written out after it (gdb calls libgcov), and gcov names every .cpp file
# with a line run in between. By hand, when the paths or the code change:
#   tools/path_files.sh [BUILD_DIR]      (default build-cov; about a minute)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-cov}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVX_TESTS=OFF \
    -DCMAKE_CXX_FLAGS=--coverage "-DCMAKE_EXE_LINKER_FLAGS=--coverage -Wl,-u,__gcov_dump -Wl,-u,__gcov_reset" >/dev/null || exit 1
cmake --build "$BUILD" -j"$(nproc)" --target vx4800-settings >/dev/null || exit 1
EXE=$BUILD/vx4800-settings

. "$ROOT/tests/e2e/rig.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
APP_PID=
trap 'stop_app; rig_stop' EXIT
check() { shift; "$@"; }
. "$ROOT/tests/e2e/helpers.sh"

rig_init
rig_xvfb 1280x1024 && rig_dbus && rig_wm openbox || { echo "the desktop did not come up" >&2; exit 1; }
find "$BUILD" -name '*.gcda' -delete

gcov_call() { gdb -p "$APP_PID" -batch -ex "call (void)$1()" >/dev/null 2>&1 || { echo "gdb could not call $1" >&2; exit 1; }; }
# files NAME: writes the counters out and prints the .cpp files of the
# program with a line run since the last reset, then forgets them.
files() {
    gcov_call __gcov_dump
    echo "== $1"
    (cd "$BUILD" && find . -name '*.gcda' -print0 | xargs -0 gcov -n 2>/dev/null) |
        awk -v root="$ROOT/" '/^File /{ f = $2; gsub(/\x27/, "", f) }
             /^Lines executed:/ && f ~ /\.cpp$/ && f !~ /_autogen|\/usr\/|\.rcc\// {
                 split($2, p, ":"); if (p[2] + 0 > 0) { sub(root, "", f); print f } }
             /^Lines executed:/ { f = "" }' | sort -u | tee "$BUILD/path-$1.txt" | sed 's/^/   /'
    echo "   ($(wc -l <"$BUILD/path-$1.txt") files)"
    # And which of their functions ran, for a closer look.
    (cd "$BUILD" && find . -name '*.gcda' -print0 | xargs -0 gcov -n -f 2>/dev/null) |
        awk '/^Function /{ fn = $0; sub(/^Function \x27/, "", fn); sub(/\x27$/, "", fn) }
             /^File /{ fn = "" }
             /^Lines executed:/ && fn != "" { split($2, p, ":"); if (p[2] + 0 > 0) print fn; fn = "" }' |
        c++filt | sort -u >"$BUILD/path-$1-functions.txt"
    # PATH_FILES_KEEP=NAME keeps that path's counts, for gcov by hand.
    [ "${PATH_FILES_KEEP:-}" = "$1" ] || find "$BUILD" -name '*.gcda' -delete
    gcov_call __gcov_reset
}

# Start-up, to the help window.
start_app || exit 1
files start-up

# A menu entry, or Start, to a pinned popup; Previous, Next and Done.
measure_menu_height
press_start
wait_window "Base Address" || exit 1
open_menu 60 || exit 1  # Settings; Base Address its second entry, checked
xdotool key Down Down Return
wait_gone "Base Address" || exit 1
open_menu 60 || exit 1
xdotool key Down Return  # DAC Range, opened and pinned
wait_window "DAC Range" || exit 1
# button NAME TITLE: clicks Previous, Next or Done of the popup of that title.
button() {
    local pop x; pop=$(window_of "$2")
    client_geometry "$pop"
    case "$1" in Previous) x=35 ;; Next) x=$((WIDTH / 2)) ;; Done) x=$((WIDTH - 35)) ;; esac
    click_in "$pop" "$x" $((HEIGHT - 32))
}
button Next "DAC Range"
wait_window "Base Address" || exit 1
button Previous "Base Address"
wait_window "DAC Range" || exit 1
button Done "DAC Range"
wait_gone "DAC Range" || exit 1
files menu-and-start

# The pointer entering a circle, to its popup shown, and leaving it.
xdotool mousemove $(board_xy 356 224)
wait_window "IRQ Level" || exit 1
wait_focus "$(window_of "IRQ Level")" 2>/dev/null || true
xdotool mousemove $(board_xy 20 380)
wait_gone "IRQ Level" || exit 1
files pointer

# A key typed into the base-address field, to the jumper drawing repainted.
xdotool mousemove $(board_xy 172 304) click 1
wait_window "Base Address" || exit 1
pop=$(window_of "Base Address")
click_in "$pop" 96 17
wait_focus "$pop" 2>/dev/null || true
xdotool key End
gcov_call __gcov_reset
xdotool key 0  # 3000: the card takes 0, every address jumper closed
eventually jumpers_read "$pop" CCCCC >/dev/null || { echo "the jumpers did not follow the key" >&2; exit 1; }
files key
