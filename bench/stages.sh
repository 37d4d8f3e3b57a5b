#!/usr/bin/env bash
# Start-up stage by stage (bench/StartupStages.cpp) as on a desktop
# (bench/desktop.sh): the median over RUNS starts of each stage's share, in
# milliseconds, for one or more builds, which take turns run by run.
# Usage: bench/stages.sh RUNS BUILD_DIR...
set -euo pipefail
RUNS=$1
shift
if [ -z "${VX_STAGES_ON_DESKTOP:-}" ]; then
    builds=()
    for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done
    VX_STAGES_ON_DESKTOP=1 exec "$(dirname "$0")/desktop.sh" "$0" "$RUNS" "${builds[@]}"
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in $(seq "$RUNS"); do
    n=0
    for b in "$@"; do
        n=$((n + 1))
        # The stage lines: "at +share name"; the rest are notes.
        VX_T0_NS=$(date +%s%N) "$b/bench/startup_stages" 2>/dev/null | grep -E '^ *[0-9.]+ +[+-][0-9.]+  ' >"$out/$n.$i" || true
    done
done
n=0
for b in "$@"; do
    n=$((n + 1))
    echo "== $b (median of $RUNS runs, ms)"
    # Back in the order of the stages.
    awk '{ $1 = ""; $2 = ""; sub(/^ +/, ""); print }' "$out/$n.1" | while IFS= read -r stage; do
        median=$(cat "$out/$n".* | awk -v s="$stage" '{ share = $2; $1 = ""; $2 = ""; sub(/^ +/, "")
            if ($0 == s) print share }' | sort -g | awk '{ v[NR] = $1 }
            END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
        printf '%8.2f  %s\n' "$median" "$stage"
    done
done
