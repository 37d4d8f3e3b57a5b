#!/usr/bin/env bash
# Start-up figures: the time from process start until the main window is
# visible (polled every few milliseconds), and peak memory, for the program and for the bare Qt baseline,
# interleaved, each on its own Xvfb display. Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
BUILD=$1
RUNS=${2:-10}
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/vx-startup-display 2>/dev/null &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
sleep 1
export DISPLAY=":$(cat /tmp/vx-startup-display)"

# Polls for the window every few milliseconds (xdotool's own --sync waits
# half a second between looks, too coarse for this).
wait_visible() {
    until xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do sleep 0.005; done
}

measure() {  # measure TITLE COMMAND: prints "ms peak-KiB"
    local title=$1; shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o /tmp/vx-startup-mem "$@" >/dev/null 2>&1 &
    local timer=$!
    wait_visible "$title"
    end=$(date +%s%N)
    sleep 1.5  # let it settle (idle build, help window) before the peak is read
    pkill -P "$timer" || true   # the program, not GNU time reporting on it
    wait "$timer" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $(grep -E '^[0-9]+$' /tmp/vx-startup-mem | tail -1)"
}

echo "run program_ms program_peak_kib baseline_ms baseline_peak_kib"
for i in $(seq "$RUNS"); do
    p=$(measure Setup "$BUILD/vx4800-settings")
    b=$(measure Baseline "$BUILD/bench/bare_qt_baseline")
    echo "$i $p $b"
done
