#!/usr/bin/env python3
"""Prints the loops between the units of toolkit/, setupctrls/ and app/.

A unit is X.h plus X.cpp in one folder. Each #include "Y.h" in either file of
X, naming a unit Y of the same folder, is an edge from X to Y. A loop is a
strongly connected component of more than one unit: none of its units can be
read or tested without all the others.

    tests/style/unit_loops.py            prints every loop
    tests/style/unit_loops.py --max 3    fails when a loop holds more than 3 units
"""

import argparse
import pathlib
import re
import sys

FOLDERS = ("toolkit", "setupctrls", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)\.h"')


def units_of(folder):
    units = {}
    for path in sorted(folder.iterdir()):
        if path.suffix in (".h", ".cpp"):
            units.setdefault(path.stem, []).append(path)
    return units


def edges_of(units):
    edges = {name: set() for name in units}
    for name, files in units.items():
        for path in files:
            for line in path.read_text(encoding="utf-8").splitlines():
                m = INCLUDE.match(line)
                if m and m.group(1) in units and m.group(1) != name:
                    edges[name].add(m.group(1))
    return edges


def loops_of(edges):
    """Tarjan's strongly connected components, each sorted, larger than one."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(found, key=lambda c: (-len(c), c))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int, help="the most units a loop may hold")
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    args = parser.parse_args()

    too_large = 0
    for folder in FOLDERS:
        units = units_of(args.root / folder)
        loops = loops_of(edges_of(units))
        print(f"{folder}/: {len(units)} units, {len(loops) or 'no'} loop{'' if len(loops) == 1 else 's'}")
        for loop in loops:
            mark = ""
            if args.max is not None and len(loop) > args.max:
                too_large += 1
                mark = f"   <- more than {args.max}"
            print(f"  {len(loop)}: {' '.join(loop)}{mark}")
    if too_large:
        print(f"{too_large} loop(s) of more than {args.max} units")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
