#!/usr/bin/env python3
"""Fails on a member of a shipped header that nothing in the program uses.

The program's headers (app/, setupctrls/, toolkit/, driver/) carry what the
program itself needs. A member that only tests call belongs in the tests
(tests reach state no user can reach through tests/TestAccess.h, and
everything else through Qt, the accessibility interface and the seams); a
member nothing calls at all is dead.

Every translation unit of the build (its compile_commands.json, the Qt
meta-object code included, so that published properties, slots and handlers
bound by name count as used) is read with libclang. A use is a reference to
the member's declaration from a file of the program; uses from tests/,
bench/ or fuzz/ count as the tests'. Virtual functions are called through
their base and are not judged, nor are constructors, destructors and
operators.

    tests/style/check_members.py BUILD_DIR    prints each member at fault
"""

import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

try:
    import clang.cindex as ci
except ImportError:
    # The distribution's interpreter holds libclang's binding; another
    # python3 may come first on PATH.
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        candidate = os.path.join(folder, "python3")
        if not os.access(candidate, os.X_OK) or os.path.realpath(candidate) == os.path.realpath(sys.executable):
            continue
        if subprocess.run([candidate, "-c", "import clang.cindex"], capture_output=True).returncode == 0:
            os.execv(candidate, [candidate, *sys.argv])
    sys.exit("no python3 on PATH can import clang.cindex (python3-clang-14, tools/bootstrap.sh)")

# libclang finds no compiler built-in headers of its own: clang says where
# they are.
RESOURCE_DIR = subprocess.run(["clang", "-print-resource-dir"], capture_output=True, text=True, check=True).stdout.strip()

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHIPPED = ("app", "setupctrls", "toolkit", "driver")
TEST_FOLDERS = ("tests", "bench", "fuzz")

# Members kept although the program itself does not call them, each for its
# reason. Tests may reach state through these, as through the rest of the
# program's own interface.
KEPT = {
    # The circle's state and looks as the card's rules name them.
    "TBoardHighlight::ShadeColor": "named by the circle's rules",
    "TBoardHighlight::NormalStrength": "named by the circle's rules",
    "TBoardHighlight::GlowStrength": "named by the circle's rules",
    "TBoardHighlight::MediumStrength": "named by the circle's rules",
    "TBoardHighlight::Prepared": "named by the circle's rules",
    "TBoardHighlight::Hot": "named by the circle's rules",
    "TBoardHighlight::PopupActive": "named by the circle's rules",
    "TBoardHighlight::Pinned": "named by the circle's rules",
    "TBoardHighlight::PopupCaption": "named by the circle's rules",
    "TBoardHighlight::IdentName": "named by the circle's rules",
    "TBoardHighlight::BoardMenu": "named by the circle's rules",
    "TBoardHighlight::RadioPanel": "a published property",
    # The board's published properties and state.
    "TBoardImage::First": "a published property",
    "TBoardImage::Picture": "a published property",
    "TBoardImage::AspectRatio": "named by the board's rules",
    "TBoardImage::Painting": "named by the board's rules",
    # The jumpers' pictures and flags the drawing rules name.
    "TJumperBase::OutputBitmap": "named by the jumpers' drawing rules",
    "TJumperBase::WorkBitmap": "named by the jumpers' drawing rules",
    "TJumperBase::SizeSwapPending": "named by the jumpers' drawing rules",
    "TJumperBase::PaintedOnce": "named by the jumpers' drawing rules",
    # The panel's members as its rules name them.
    "TRadioPanel::Lines": "a published property, changed in place by its callers",
    "TRadioPanel::DesignHidden": "named by the panel's rules (a form designer's)",
    "TRadioPanel::FinalAnchorsApplied": "named by the panel's rules",
    # The popup's members as its rules name them.
    "TPopupForm::CloseOnLeave": "named by the popup's rules",
    "TPopupForm::Highlight": "named by the popup's rules",
    "THelpForm::CloseButton": "declared and never built, as the help window's rules say",
    # The support component's interface to every card's program, the
    # dormant installed-cards list and calibration runs included.
    "TSetupSupporter::HeaderLabel": "named by the support component's rules",
    "TSetupSupporter::HelpPending": "named by the support component's rules",
    "TSetupSupporter::PCIForm": "named by the support component's rules",
    "TSetupSupporter::Calibrating": "a calibration run's state, for a host with calibration circles",
    "TSetupSupporter::OnBeginCalib": "a published event, for a host with calibration circles",
    "TSetupSupporter::CalibSets": "the calibration control sets, for a host with calibration circles",
    "TSetupSupporter::AddCalibSet": "how a host with calibration circles gives its control sets",
    "TCalibSet::SpareControlRef": "the fourth reference a control set holds, unused by its rules",
    # The toolkit's words for what the platform offers every component.
    "TComponent::ComponentCount": "the owned components, as every component offers them",
    "TComponent::Components": "the owned components, as every component offers them",
    "TBitmap::Pixel": "reading a single pixel of a bitmap, as the platform offers it",
    "TBitmap::SetPixel": "writing a single pixel of a bitmap, as the platform offers it",
    "TFont::Size": "a font's size in points, as the platform offers it",
}


MEMBER_KINDS = {
    ci.CursorKind.CXX_METHOD,
    ci.CursorKind.FIELD_DECL,
    ci.CursorKind.FUNCTION_TEMPLATE,
}


def category(path):
    """'program', 'tests' or None for a file outside the project."""
    try:
        rel = pathlib.Path(path).resolve().relative_to(ROOT)
    except ValueError:
        return None
    if any(p.endswith("_autogen") for p in rel.parts):
        owner = next(p for p in rel.parts if p.endswith("_autogen"))
        if owner.startswith(("toolkit", "setupctrls", "appcore", "driver", "vx4800")):
            return "program"
        return "tests"
    top = rel.parts[0]
    if top in SHIPPED:
        return "program"
    if top in TEST_FOLDERS:
        return "tests"
    return None


def arguments(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = True
            continue
        if a.startswith("-fsanitize") or a.startswith("-fno-sanitize") or a == entry["file"]:
            continue
        out.append(a)
    out += ["-working-directory", entry["directory"], "-resource-dir", RESOURCE_DIR, "-Wno-everything"]
    return out


REFERENCES = {
    ci.CursorKind.MEMBER_REF_EXPR,
    ci.CursorKind.DECL_REF_EXPR,
    ci.CursorKind.MEMBER_REF,
    ci.CursorKind.OVERLOADED_DECL_REF,
}


_lines = {}


def from_macro(cursor):
    """Declared by a macro (Q_OBJECT's tr, staticMetaObject and the like):
    its name is not written where it stands."""
    loc = cursor.location
    name = loc.file.name
    if name not in _lines:
        _lines[name] = pathlib.Path(name).read_text(encoding="utf-8").splitlines()
    line = _lines[name][loc.line - 1] if loc.line <= len(_lines[name]) else ""
    return cursor.spelling not in line


def is_virtual(cursor):
    return cursor.kind == ci.CursorKind.CXX_METHOD and (
        cursor.is_virtual_method() or cursor.is_pure_virtual_method()
    )


def scan(entry):
    """Declarations of shipped members, and uses by category, in one unit."""
    index = ci.Index.create()
    try:
        tu = index.parse(entry["file"], args=arguments(entry))
    except ci.TranslationUnitLoadError:
        return None, entry["file"]
    decls = {}
    uses = {}
    # Only the project's own files are walked: the Qt headers every unit
    # includes hold most of its cursors and none of its uses.
    in_project = {}

    def ours(cursor):
        f = cursor.location.file
        if f is None:
            return None
        name = f.name
        if name not in in_project:
            in_project[name] = category(name)
        return in_project[name]

    stack = [c for c in tu.cursor.get_children() if ours(c)]
    while stack:
        cursor = stack.pop()
        where = ours(cursor)
        stack.extend(cursor.get_children())
        if where is None:
            continue
        loc = cursor.location
        if cursor.kind in MEMBER_KINDS:
            if where != "program" or not loc.file.name.endswith(".h"):
                continue
            parent = cursor.semantic_parent
            if parent is None or parent.kind not in (
                ci.CursorKind.CLASS_DECL,
                ci.CursorKind.STRUCT_DECL,
                ci.CursorKind.CLASS_TEMPLATE,
            ):
                continue
            if is_virtual(cursor) or cursor.spelling.startswith("operator") or from_macro(cursor):
                continue
            name = f"{parent.spelling}::{cursor.spelling}"
            # A template's uses name its instances, so it is known by name.
            usr = name if cursor.kind == ci.CursorKind.FUNCTION_TEMPLATE else cursor.get_usr()
            if usr:
                rel = pathlib.Path(loc.file.name).resolve().relative_to(ROOT)
                decls.setdefault(usr, (name, f"{rel}:{loc.line}"))
            continue
        if cursor.kind not in REFERENCES:
            continue
        if cursor.kind == ci.CursorKind.OVERLOADED_DECL_REF:
            # A call inside a template, not resolved to one overload yet.
            uses.setdefault(f"*::{cursor.spelling}", set()).add(where)
        ref = cursor.referenced
        if ref is None:
            continue
        usr = ref.get_usr()
        if usr:
            uses.setdefault(usr, set()).add(where)
        if ref.semantic_parent is not None:
            uses.setdefault(f"{ref.semantic_parent.spelling}::{ref.spelling}", set()).add(where)
    return decls, uses


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    global ROOT
    build = pathlib.Path(sys.argv[1]).resolve()
    cache = (build / "CMakeCache.txt").read_text()
    ROOT = pathlib.Path(next(l.split("=", 1)[1] for l in cache.splitlines() if l.startswith("CMAKE_HOME_DIRECTORY:")))
    entries = json.loads((build / "compile_commands.json").read_text())
    entries = [e for e in entries if pathlib.Path(e["file"]).exists() and category(e["file"]) is not None]
    decls = {}
    uses = {}
    workers = min(8, os.cpu_count() or 1)
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        for d, u in pool.map(scan, entries):
            if d is None:
                print(f"{u}: libclang could not read it")
                return 1
            decls.update(d)
            for usr, where in u.items():
                uses.setdefault(usr, set()).update(where)
    faults = []
    for usr, (name, where) in sorted(decls.items(), key=lambda kv: kv[1]):
        if name in KEPT:
            continue
        seen = uses.get(usr, set()) | uses.get(name, set()) | uses.get("*::" + name.split("::")[-1], set())
        if "program" in seen:
            continue
        why = "only tests use it" if "tests" in seen else "nothing uses it"
        faults.append(f"{where}: {name}: {why}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
