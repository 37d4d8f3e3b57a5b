#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on its seeds plus what earlier
# runs found.   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
# FUZZ_TARGETS picks targets; FUZZ_RUNS stops each after that many inputs
# (with SECONDS_PER_TARGET 0, only the count bounds the run).
# Each target's log is kept in BUILD_DIR/fuzz-logs; a crash, sanitizer report,
# hang or runaway allocation leaves its input in BUILD_DIR/fuzz-findings and
# makes the run fail. A target that finds nothing prints one line.
set -uo pipefail
BUILD=${1:?build directory}
SECONDS_EACH=${2:-60}
SRC=$(cd "$(dirname "$0")" && pwd)
TARGETS=${FUZZ_TARGETS:-hexaddress rtf layout jpeg}
mkdir -p "$BUILD/fuzz-logs" "$BUILD/fuzz-findings"
export QT_QPA_PLATFORM=offscreen
# Leaks count as findings; UBSan reports end the run with a stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$SRC/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
for t in $TARGETS; do
    exe="$BUILD/fuzz/fuzz_$t"
    work="$BUILD/fuzz-corpus/$t"
    log="$BUILD/fuzz-logs/$t.log"
    mkdir -p "$work"
    # New inputs go to the first directory; the committed seeds stay as they are.
    "$exe" -max_total_time="$SECONDS_EACH" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-findings/$t-" \
        "$work" "$SRC/corpus/$t" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [ "$rc" -eq 0 ]; then
        echo "fuzz $t: ${runs:-?} runs in ${SECONDS_EACH}s (${speed:-?}/s), no finding"
    else
        failed=$((failed + 1))
        echo "fuzz $t: FINDING (exit $rc), log $log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -20
    fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no finding in any target" || echo "fuzz: $failed target(s) with findings"
[ "$failed" -eq 0 ]
