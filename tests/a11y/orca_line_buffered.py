#!/usr/bin/env python3
"""Runs Orca (the orca script on PATH) with its arguments, its --debug-file
written line by line: Orca writes that file through a block buffer, and a
test that waits for what Orca said must see each line as it is said.

The Orca it runs is the test's own. Orca looks for "other Orcas" by process
name among all of the user's processes, whatever their display or session:
with --replace it kills every one, without it it refuses to start beside
one. Two runs side by side (another checkout's test, a user's own Orca)
would end each other. So this Orca takes no process name of Orca's, and
finds no other.
Usage: orca_line_buffered.py ORCA-ARGUMENTS...
"""
import builtins
import os
import runpy
import shutil
import subprocess
import sys
import types

debug_file = None
if "--debug-file" in sys.argv:
    debug_file = os.path.abspath(sys.argv[sys.argv.index("--debug-file") + 1])

plain_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if debug_file and isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open

# Orca names its process through setproctitle when it can: a stand-in that
# leaves the name alone.
no_title = types.ModuleType("setproctitle")
no_title.setproctitle = lambda name: None
sys.modules["setproctitle"] = no_title

# Orca asks pgrep for the other processes named orca: none.
plain_popen = subprocess.Popen


def popen_no_other_orca(args, *more, **kwargs):
    if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" -x orca"):
        args = "true"
    return plain_popen(args, *more, **kwargs)


subprocess.Popen = popen_no_other_orca
orca = shutil.which("orca")
if orca is None:
    sys.exit("orca is not installed")
sys.argv[0] = orca
runpy.run_path(orca, run_name="__main__")
