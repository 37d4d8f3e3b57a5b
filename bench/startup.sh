#!/usr/bin/env bash
# Start-up figures, program against the bare Qt baseline, as on a desktop: an
# Xvfb screen of 1280x1024 with a window manager (openbox) in a D-Bus session
# (bench/desktop.sh).
# Each run starts one program under bench's window_watch, which reports from X
# events when the main window and then the second window (the help window, 100
# ms after the first idle moment that follows the main window's first paint)
# become visible, and the peak resident memory once both are up. The two
# programs take turns, in alternating order; it prints the ratio of the
# medians and the median of each run's own ratio.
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

# One start of each first, not counted: it fills the file cache.
program >/dev/null
baseline >/dev/null

results=$(mktemp)
echo "run program_main_ms program_help_ms program_peak_kib baseline_main_ms baseline_second_ms baseline_peak_kib"
for i in $(seq "$RUNS"); do
    if ((i % 2)); then
        p=$(program)
        b=$(baseline)
    else
        b=$(baseline)
        p=$(program)
    fi
    echo "$i $p $b" | tee -a "$results"
done

median() {  # median of column $1 of the results
    awk -v c="$1" '{print $c}' "$results" | sort -g | awk '{v[NR]=$1} END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# Each run's own ratio too: program and baseline side by side in time, so
# load that comes and goes weighs on both.
awk '{ print $2 / $5, $3 / $6 }' "$results" >"$results.ratios"
ratio() { awk -v c="$1" '{ print $c }' "$results.ratios" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
awk -v runs="$RUNS" -v pm="$(median 2)" -v ph="$(median 3)" -v pk="$(median 4)" \
    -v bm="$(median 5)" -v bh="$(median 6)" -v bk="$(median 7)" -v rm="$(ratio 1)" -v rh="$(ratio 2)" 'BEGIN {
    printf "%-34s %10s %10s %8s %12s\n", "median of " runs " runs", "program", "baseline", "ratio", "run ratios"
    printf "%-34s %10.1f %10.1f %8.2f %12.2f\n", "start to main window visible, ms", pm, bm, pm / bm, rm
    printf "%-34s %10.1f %10.1f %8.2f %12.2f\n", "start to help window visible, ms", ph, bh, ph / bh, rh
    printf "%-34s %10.1f %10.1f %+8.1f\n", "peak resident memory, MiB", pk / 1024, bk / 1024, (pk - bk) / 1024
}'
rm -f "$results" "$results.ratios"
