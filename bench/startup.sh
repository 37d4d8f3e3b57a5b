#!/usr/bin/env bash
# Start-up figures, the program against two baselines, as on a desktop: an
# Xvfb screen of 1280x1024 with a window manager (openbox) in a D-Bus session
# (bench/desktop.sh). The bare baseline is a Qt program of the program's shape
# with nothing in it; the content baseline shows what the program shows (the
# photograph, the circles, the menus, the title, the help document) written
# the plain way with Qt alone (bench/ContentBaseline.cpp).
# Each run starts one program under bench's window_watch, which reports from X
# events when the main window and then the second window (the help window, 100
# ms after the first idle moment that follows the main window's first paint)
# become visible, and the peak resident memory once both are up. The three
# programs take turns, the order rotating from run to run so that each comes
# first, second and third equally often; it prints each one's medians, the
# program's ratio to each baseline (ratio of the medians, and the median of
# each run's own ratio) and its memory over each.
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (RUNS at least 15 for figures)
set -euo pipefail
BUILD=$(cd "$1" && pwd)
RUNS=${2:-15}

if [ -z "${VX_STARTUP_ON_DESKTOP:-}" ]; then
    VX_STARTUP_ON_DESKTOP=1 exec "$(dirname "$0")/desktop.sh" "$0" "$BUILD" "$RUNS"
fi

watch=$BUILD/bench/window_watch
settle=500  # ms after the second window: its first paint is in the peak
run() {  # run MAIN_TITLE SECOND_TITLE COMMAND: prints "main_ms second_ms peak_kib"
    local out
    out=$("$watch" "$settle" "$1" "$2" -- "$3")
    echo "$(sed -n 1p <<<"$out" | awk '{print $NF}') $(sed -n 2p <<<"$out" | awk '{print $NF}') \
$(sed -n 's/^peak-kib //p' <<<"$out")"
}
program() { run Setup "Instructions for Settings utility" "$BUILD/vx4800-settings"; }
baseline() { run Baseline Second "$BUILD/bench/bare_qt_baseline"; }
content() { run Setup "Instructions for Settings utility" "$BUILD/bench/content_baseline"; }

# One start of each first, not counted: it fills the file cache.
program >/dev/null
baseline >/dev/null
content >/dev/null

results=$(mktemp)
echo "run program_main_ms program_help_ms program_peak_kib bare_main_ms bare_second_ms bare_peak_kib" \
    "content_main_ms content_help_ms content_peak_kib"
for i in $(seq "$RUNS"); do
    case $((i % 3)) in
    1) p=$(program); b=$(baseline); c=$(content) ;;
    2) b=$(baseline); c=$(content); p=$(program) ;;
    0) c=$(content); p=$(program); b=$(baseline) ;;
    esac
    echo "$i $p $b $c" | tee -a "$results"
done

median() {  # median of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
col() { awk -v c="$1" '{ print $c }' "$results" | median; }
# Each run's own ratio too: program and baseline close together in time, so
# load that comes and goes weighs on both.
runratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$results" | median; }
echo
awk -v runs="$RUNS" -v pm="$(col 2)" -v ph="$(col 3)" -v pk="$(col 4)" \
    -v bm="$(col 5)" -v bh="$(col 6)" -v bk="$(col 7)" -v cm="$(col 8)" -v ch="$(col 9)" -v ck="$(col 10)" \
    -v rbm="$(runratio 2 5)" -v rbh="$(runratio 3 6)" -v rcm="$(runratio 2 8)" -v rch="$(runratio 3 9)" 'BEGIN {
    printf "%-34s %9s %9s %9s\n", "median of " runs " runs", "program", "bare Qt", "content"
    printf "%-34s %9.1f %9.1f %9.1f\n", "start to main window visible, ms", pm, bm, cm
    printf "%-34s %9.1f %9.1f %9.1f\n", "start to help window visible, ms", ph, bh, ch
    printf "%-34s %9.1f %9.1f %9.1f\n", "peak resident memory, MiB", pk / 1024, bk / 1024, ck / 1024
    print ""
    printf "main window, program / bare baseline: %.2f (run ratios %.2f)\n", pm / bm, rbm
    printf "help window, program / bare baseline: %.2f (run ratios %.2f)\n", ph / bh, rbh
    printf "peak memory, program - bare baseline: %+.1f MiB\n", (pk - bk) / 1024
    printf "main window, program / content baseline: %.2f (run ratios %.2f)\n", pm / cm, rcm
    printf "help window, program / content baseline: %.2f (run ratios %.2f)\n", ph / ch, rch
    printf "peak memory, program - content baseline: %+.1f MiB\n", (pk - ck) / 1024
}'
rm -f "$results"
