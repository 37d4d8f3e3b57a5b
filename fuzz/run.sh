#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on its seeds, the inputs it once
# failed on (fuzz/regressions) and what earlier runs found.
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
# FUZZ_TARGETS picks targets; FUZZ_RUNS stops each after that many inputs,
# or gives a count per target ("rtf=200000 jpeg=10000", the others unbounded);
# with SECONDS_PER_TARGET 0, only the count bounds the run. FUZZ_SEED fixes
# the seed of every target: with counts as well, each run tries the same
# mutations (CI does this); without a seed each run explores anew.
# Each target's log is kept in BUILD_DIR/fuzz-logs; a crash, sanitizer report,
# hang or runaway allocation leaves its input in BUILD_DIR/fuzz-findings and
# in fuzz/regressions/TARGET, where the unit tests run it from then on, and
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

# runs_of TARGET: the input count FUZZ_RUNS gives the target, if any.
runs_of() {
    local entry
    for entry in ${FUZZ_RUNS:-}; do
        case "$entry" in
        "$1="*) echo "${entry#*=}" ;;
        *=*) ;;
        *) echo "$entry" ;;
        esac
    done
}

failed=0
for t in $TARGETS; do
    exe="$BUILD/fuzz/fuzz_$t"
    work="$BUILD/fuzz-corpus/$t"
    log="$BUILD/fuzz-logs/$t.log"
    kept="$SRC/regressions/$t"
    mkdir -p "$work" "$kept"
    rm -f "$BUILD/fuzz-findings/$t-"*
    # New inputs go to the first directory; the committed seeds and kept
    # findings stay as they are.
    limit=$(runs_of "$t")
    "$exe" -max_total_time="$SECONDS_EACH" ${limit:+-runs="$limit"} ${FUZZ_SEED:+-seed="$FUZZ_SEED"} \
        -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-findings/$t-" \
        "$work" "$SRC/corpus/$t" "$kept" >"$log" 2>&1
    rc=$?
    seed=$(sed -n 's/.*Seed: \([0-9]*\).*/\1/p' "$log" | head -1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [ "$rc" -eq 0 ]; then
        echo "fuzz $t: ${runs:-?} runs (${speed:-?}/s, seed ${seed:-?}), no finding"
    else
        failed=$((failed + 1))
        echo "fuzz $t: FINDING (exit $rc, seed ${seed:-?}), log $log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -20
        for finding in "$BUILD/fuzz-findings/$t-"*; do
            [ -f "$finding" ] || continue
            cp "$finding" "$kept/"
            echo "fuzz $t: kept as a regression input: fuzz/regressions/$t/$(basename "$finding")"
        done
    fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no finding in any target" || echo "fuzz: $failed target(s) with findings"
[ "$failed" -eq 0 ]
