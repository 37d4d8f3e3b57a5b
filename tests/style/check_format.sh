#!/usr/bin/env bash
# Every C++ source of the tree is as clang-format leaves it (.clang-format at
# the root). Prints each file that differs with the first lines of its
# difference, and fails; `tests/style/check_format.sh --fix` formats them.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT" || exit 2
FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
[ -n "$FORMAT" ] || { echo "clang-format-14 is not installed (tools/bootstrap.sh installs it)"; exit 2; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find app setupctrls toolkit driver tools tests bench fuzz -name '*.cpp' -o -name '*.h')
fi
if [ "${1:-}" = --fix ]; then
    "$FORMAT" -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! out=$("$FORMAT" "$f" | diff -u "$f" - 2>&1); then
        bad=$((bad + 1))
        echo "not formatted: $f"
        sed -n '3,12p' <<<"$out"
    fi
done
echo "${#files[@]} files checked, $bad not formatted"
[ "$bad" -eq 0 ]
