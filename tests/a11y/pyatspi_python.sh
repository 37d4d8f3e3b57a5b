#!/usr/bin/env bash
# Prints the first python3 on PATH that can import pyatspi (the
# distribution's interpreter holds it; another python3 may come first on
# PATH); fails when none can. Used by run_a11y.sh, and by CMake to decide
# whether the screen reader test can run.
for candidate in $(type -a -p python3); do
    if "$candidate" -c "import pyatspi" 2>/dev/null; then
        echo "$candidate"
        exit 0
    fi
done
exit 1
