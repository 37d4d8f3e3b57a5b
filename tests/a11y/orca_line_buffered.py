#!/usr/bin/env python3
"""Runs Orca (the orca script on PATH) with its arguments, its --debug-file
written line by line: Orca writes that file through a block buffer, and a
test that waits for what Orca said must see each line as it is said.
Usage: orca_line_buffered.py ORCA-ARGUMENTS...
"""
import builtins
import os
import runpy
import shutil
import sys

debug_file = None
if "--debug-file" in sys.argv:
    debug_file = os.path.abspath(sys.argv[sys.argv.index("--debug-file") + 1])

plain_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if debug_file and isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
orca = shutil.which("orca")
if orca is None:
    sys.exit("orca is not installed")
sys.argv[0] = orca
runpy.run_path(orca, run_name="__main__")
