#!/usr/bin/env python3
"""Puts plausible faults into a copy of the sources, one at a time, and says
which of them the test suite catches.

Each fault of tools/mutations.txt names a file, the exact text it replaces and
the text it puts in its place. The sources are copied into a scratch folder
(build-mutate/src, beside the other build folders) and built there once with
the sanitizers, as "make test" builds them; every fault then costs only an
incremental build. The unit-test entries run first (the tests the fault names
first of all, stopping at the first failure); only a fault they miss goes on
to the end-to-end entries it names (all of them when it names none).

A fault whose text is no longer found, or found more than once, is reported
as stale: the list has to follow the code it speaks of.

    tools/mutate.py                  # every fault
    tools/mutate.py --only glow      # the faults whose description holds "glow"
    tools/mutate.py --no-e2e         # unit-test entries only
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
UNIT_ENTRIES = "^unit_tests"
E2E_ENTRIES = "^(e2e|a11y)"  # every end-to-end entry; a fault may name fewer


class Fault:
    def __init__(self, description, line):
        self.description = description
        self.line = line
        self.file = None
        self.unit = None  # a gtest filter tried before the whole unit stage
        self.e2e = None  # a ctest regex of the end-to-end entries to run
        self.original = []
        self.replacement = []


def read_faults(path):
    """The list's format: a fault starts with "== description"; then "file:",
    optional "unit:" and "e2e:" lines; "- text" lines are the original text
    and "+ text" lines its replacement (several lines of either are joined
    with line breaks; the text starts after the marker and one space)."""
    faults = []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        if raw.startswith("#") or not raw.strip():
            continue
        if raw.startswith("== "):
            faults.append(Fault(raw[3:].strip(), number))
            continue
        if not faults:
            sys.exit(f"{path}:{number}: text before the first fault")
        f = faults[-1]
        if raw.startswith("- ") or raw == "-":
            f.original.append(raw[2:])
        elif raw.startswith("+ ") or raw == "+":
            f.replacement.append(raw[2:])
        elif ":" in raw:
            key, value = (s.strip() for s in raw.split(":", 1))
            if key not in ("file", "unit", "e2e"):
                sys.exit(f"{path}:{number}: unknown key {key}")
            setattr(f, key, value)
        else:
            sys.exit(f"{path}:{number}: cannot read {raw!r}")
    for f in faults:
        if not f.file or not f.original:
            sys.exit(f"{path}:{f.line}: a fault needs a file and the text it changes")
    return faults


def sync_sources(src):
    """Copies the tracked and new files of the tree into src, writing only the
    files whose content differs, so the build there stays incremental."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT, check=True,
                            capture_output=True).stdout.decode().split("\0")
    for name in filter(None, listed):
        source, target = ROOT / name, src / name
        if not source.is_file():
            continue
        data = source.read_bytes()
        if target.is_file() and target.read_bytes() == data:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        shutil.copymode(source, target)


def run(command, cwd, deadline, log, env=None):
    """Runs a command into the log; returns its exit code, or None when the
    deadline passed first."""
    left = deadline - time.monotonic()
    if left <= 0:
        return None
    with open(log, "a") as out:
        out.write(f"\n$ {' '.join(command)}\n")
        out.flush()
        p = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env,
                             start_new_session=True)
        try:
            return p.wait(timeout=left)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, 9)
            p.wait()
            return None


def ctest(build, regex, deadline, log, extra_env=None):
    env = dict(os.environ, GTEST_FAIL_FAST="1", **(extra_env or {}))
    return run(["ctest", "-R", regex, "--stop-on-failure", "--output-on-failure"], build, deadline, log, env)


def failed_entries(log):
    """The ctest entries the last run in the log reports as failed."""
    text = Path(log).read_text(errors="replace")
    last = text.rsplit("\n$ ", 1)[-1]
    return re.findall(r"\d+/\d+ Test +#\d+: (\S+) \.+\*?\*?\*?(?:Failed|Timeout|Exception|Not Run)", last)


def judge(fault, build, deadline, log, with_e2e, jobs):
    """caught/survived/no build/timed out, and where it was caught."""
    if run(["cmake", "--build", str(build), "-j", str(jobs), "--target", "unit_tests"], build, deadline, log) != 0:
        return ("timed out", "build") if time.monotonic() >= deadline else ("no build", "")
    if fault.unit:
        code = ctest(build, "^unit_tests$", deadline, log, {"GTEST_FILTER": fault.unit})
        if code is None:
            return "timed out", "unit tests"
        if code != 0:
            return "caught", f"unit_tests ({fault.unit})"
    code = ctest(build, UNIT_ENTRIES, deadline, log)
    if code is None:
        return "timed out", "unit tests"
    if code != 0:
        return "caught", ", ".join(failed_entries(log)) or "unit tests"
    if not with_e2e or fault.e2e == "none":
        return "survived", ""
    if run(["cmake", "--build", str(build), "-j", str(jobs)], build, deadline, log) != 0:
        return ("timed out", "build") if time.monotonic() >= deadline else ("no build", "")
    code = ctest(build, fault.e2e or E2E_ENTRIES, deadline, log)
    if code is None:
        return "timed out", "end-to-end"
    if code != 0:
        return "caught", ", ".join(failed_entries(log)) or "end-to-end"
    return "survived", ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--list", type=Path, default=ROOT / "tools" / "mutations.txt")
    ap.add_argument("--scratch", type=Path, default=ROOT / "build-mutate")
    ap.add_argument("--only", help="only the faults whose description contains this text")
    ap.add_argument("--no-e2e", action="store_true", help="judge by the unit-test entries alone")
    ap.add_argument("--fault-minutes", type=float, default=25, help="time bound of one fault, build included")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--skip-baseline", action="store_true", help="do not check that the unmodified copy passes")
    args = ap.parse_args()

    faults = read_faults(args.list)
    if args.only:
        faults = [f for f in faults if args.only.lower() in f.description.lower()]
    src, build = args.scratch / "src", args.scratch / "build"
    src.mkdir(parents=True, exist_ok=True)
    build.mkdir(parents=True, exist_ok=True)
    logs = args.scratch / "logs"
    if logs.exists():
        shutil.rmtree(logs)
    logs.mkdir()
    sync_sources(src)
    if run(["cmake", "-S", str(src), "-B", str(build), "-DCMAKE_BUILD_TYPE=Debug", "-DVX_SANITIZE=ON",
            "-DVX_TESTS=ON"], build, time.monotonic() + 600, logs / "configure.log") != 0:
        sys.exit(f"configuring failed: {logs / 'configure.log'}")
    if run(["cmake", "--build", str(build), "-j", str(args.jobs)], build, time.monotonic() + 7200,
           logs / "build.log") != 0:
        sys.exit(f"the unmodified copy does not build: {logs / 'build.log'}")
    if not args.skip_baseline:
        print("checking that the unmodified copy passes its unit-test entries ...", flush=True)
        if ctest(build, UNIT_ENTRIES, time.monotonic() + 3600, logs / "baseline.log") != 0:
            sys.exit(f"the unmodified copy fails: {logs / 'baseline.log'}")

    results = []
    width = max((len(f.description) for f in faults), default=10)
    for i, f in enumerate(faults, 1):
        path = src / f.file
        original, replacement = "\n".join(f.original), "\n".join(f.replacement)
        text = path.read_text() if path.is_file() else ""
        found = text.count(original)
        if found != 1:
            verdict = ("stale", "text not found" if found == 0 else f"text found {found} times")
        else:
            log = logs / f"{i:02d}.log"
            started = time.monotonic()
            try:
                path.write_text(text.replace(original, replacement))
                verdict = judge(f, build, started + args.fault_minutes * 60, log, not args.no_e2e, args.jobs)
            finally:
                path.write_text(text)
            verdict = (verdict[0], f"{verdict[1]} [{time.monotonic() - started:.0f} s]".strip())
        results.append((f, verdict))
        print(f"{i:3d} {f.description:<{width}}  {verdict[0]:<9} {verdict[1]}", flush=True)

    counted = [v for _, v in results if v[0] in ("caught", "survived", "timed out")]
    caught = sum(1 for v in counted if v[0] != "survived")
    print()
    print(f"{caught} of {len(counted)} faults caught"
          + (f" ({100.0 * caught / len(counted):.0f} %)" if counted else "")
          + "; a fault that runs past its time bound counts as caught")
    for label in ("survived", "stale", "no build"):
        named = [f for f, v in results if v[0] == label]
        if named:
            print(f"{label}:")
            for f in named:
                print(f"  {f.description} ({f.file}, line {f.line} of the list)")
    print(f"logs: {logs}")
    return 1 if any(v[0] in ("stale", "no build") for _, v in results) else 0


if __name__ == "__main__":
    sys.exit(main())
