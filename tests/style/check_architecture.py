#!/usr/bin/env python3
"""Checks docs/ARCHITECTURE.md against the code it describes.

- Every file path it names exists (a path with a folder, or a unit named in
  the table of its folder).
- Every class it names is declared in the code, and every `Class::Member` is
  declared in that class (or a base class of it) or defined under that name.
- Every other name in code type (a function, a constant, an atom) occurs in
  the sources or scripts.
- Every unit of app/, setupctrls/, toolkit/ and driver/ has its row in the
  table of its folder, and every row names units that exist.

Names of Qt, the C++ library and the X11 protocols are not the program's and
are left alone when the project's own files do not use them.

    tests/style/check_architecture.py     prints each statement at fault
"""

import pathlib
import re
import sys

from cpp_text import body_at, strip_comments

ROOT = pathlib.Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "ARCHITECTURE.md"
UNIT_FOLDERS = ("app", "setupctrls", "toolkit", "driver")
CODE_FOLDERS = ("app", "setupctrls", "toolkit", "driver", "tests", "bench", "tools", "fuzz")
SOURCE_SUFFIXES = (".h", ".cpp")
SCRIPT_SUFFIXES = (".h", ".cpp", ".py", ".sh", ".txt", ".json", ".in")
FILE_SUFFIX = re.compile(r"\.(h|cpp|py|sh|json|md|txt|supp|jpg|png|qrc|desktop|in|xml)$")
IDENT = re.compile(r"^~?[A-Za-z_]\w*$")
QUALIFIED = re.compile(r"^([A-Za-z_]\w*)::(~?[A-Za-z_]\w*)$")
CLASS_DECL = re.compile(r"\b(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)\b(?:\s+final)?\s*(:[^{;]*)?\{")
NAMESPACE_DECL = re.compile(r"\bnamespace\s+(\w+)\s*\{")
BASES = re.compile(r"(?:public|protected|private)?\s*(?:virtual\s+)?(?:[\w:]+::)?(\w+)(?:<[^>]*>)?")


def sources(suffixes, folders=CODE_FOLDERS):
    for folder in folders:
        for p in sorted((ROOT / folder).rglob("*")):
            if p.is_file() and p.suffix in suffixes:
                yield p
    for extra in ("CMakeLists.txt", "Makefile"):
        yield ROOT / extra


def scopes(texts):
    """Class and namespace bodies by name (several for a namespace), and
    each class's bases."""
    bodies, bases = {}, {}
    for text in texts:
        code = strip_comments(text)
        for m in CLASS_DECL.finditer(code):
            bodies.setdefault(m.group(1), []).append(body_at(code, m.end() - 1))
            if m.group(2):
                bases.setdefault(m.group(1), set()).update(
                    b.group(1) for b in BASES.finditer(m.group(2)[1:]) if b.group(1) not in ("public", "virtual")
                )
        for m in NAMESPACE_DECL.finditer(code):
            bodies.setdefault(m.group(1), []).append(body_at(code, m.end() - 1))
    return bodies, bases


def spans(doc):
    """The code spans of the document outside fenced blocks, with their line."""
    fenced = False
    for number, line in enumerate(doc.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for m in re.finditer(r"`([^`]+)`", line):
            yield number, m.group(1).strip()


def unit_tables(doc):
    """{folder: [(line, [first-column names], row text)]} from the tables
    under the "### folder/" headings."""
    tables, folder = {}, None
    for number, line in enumerate(doc.splitlines(), 1):
        if m := re.match(r"^###\s+(\w+)/\s*$", line):
            folder = m.group(1) if m.group(1) in UNIT_FOLDERS else None
            continue
        if line.startswith("#"):
            folder = None
        if folder and line.startswith("|") and not re.match(r"^\|\s*(unit|-)", line):
            first = line.split("|")[1]
            names = re.findall(r"`([^`]+)`", first)
            tables.setdefault(folder, []).append((number, names, line))
    return tables


def unit_of(path):
    """A unit is X.h with X.cpp, named X; a header or source alone is named
    with its suffix."""
    other = path.with_suffix(".cpp" if path.suffix == ".h" else ".h")
    return path.stem if other.exists() else path.name


def generated_name(name, text):
    """A name a build script makes by appending numbers (unit_tests_scale_1_5)."""
    stem = re.sub(r"(_\d+)+$", "_", name)
    return stem != name and stem + "${" in text


def main():
    doc = DOC.read_text(encoding="utf-8")
    code_texts = [p.read_text(encoding="utf-8", errors="replace") for p in sources(SOURCE_SUFFIXES)]
    all_texts = [p.read_text(encoding="utf-8", errors="replace") for p in sources(SCRIPT_SUFFIXES)]
    words = set()
    for t in all_texts:
        words.update(re.findall(r"[A-Za-z_]\w*", t))
    bodies, bases = scopes(code_texts)
    cmake = "\n".join(p.read_text(encoding="utf-8") for p in ROOT.rglob("CMakeLists.txt") if "build" not in p.parts[-2])
    targets = set(re.findall(r"add_(?:executable|library)\(\s*(\w+)", cmake))
    joined = "\n".join(code_texts)
    faults = []

    def member_of(cls, member, seen=()):
        if cls in seen:
            return False
        for body in bodies.get(cls, []):
            if re.search(r"(?<![\w.>])" + re.escape(member) + r"\b", body):
                return True
        if re.search(r"\b" + re.escape(cls) + r"::" + re.escape(member) + r"\b", joined):
            return True
        return any(member_of(b, member, seen + (cls,)) for b in bases.get(cls, ()))

    tables = unit_tables(doc)
    in_tables = {(f, n) for f, rows in tables.items() for _, names, _ in rows for n in names}

    for number, span in spans(doc):
        where = f"docs/ARCHITECTURE.md:{number}"
        token = span.rstrip("()")
        parts = token.split("/")
        if len(parts) > 1 and all(IDENT.match(p) for p in parts) and not (ROOT / parts[0]).is_dir():
            # Several names at once ("Left/Top/Width/Height").
            for part in parts:
                if part not in words:
                    faults.append(f"{where}: {part} occurs nowhere in the code")
            continue
        if "/" in token or FILE_SUFFIX.search(token):
            path = token.split(":")[0]
            if " " in path or path.startswith(("-", "$", "/")):
                continue
            # A unit given as header and source at once ("app/template.h/.cpp").
            path = re.sub(r"\.h/\.cpp$", ".h", path)
            # A placeholder ("X.h").
            if re.match(r"^[A-Z]\.\w+$", path):
                continue
            # A file named by itself, where the text around says its folder.
            if "/" not in path and any(p.name == path for f in CODE_FOLDERS for p in (ROOT / f).rglob(path)):
                continue
            # What the build makes: a target of the build scripts, or a build folder.
            if path.startswith("build") or path.rstrip("/").split("/")[-1] in targets:
                continue
            if any((ROOT / path).with_suffix(s).exists() for s in ("",) + SOURCE_SUFFIXES) or (ROOT / path).exists():
                continue
            if any((f, token) in in_tables for f in UNIT_FOLDERS):
                continue
            # A unit named in a row of its folder's table ("template", "Settings.cpp").
            if any((ROOT / f / path).exists() for f in UNIT_FOLDERS):
                continue
            faults.append(f"{where}: no file {path}")
            continue
        if m := QUALIFIED.match(token):
            cls, member = m.groups()
            if cls.startswith(("Q", "std")) and cls not in bodies:
                continue
            if cls not in bodies:
                faults.append(f"{where}: no class or namespace {cls}")
            elif not member_of(cls, member):
                faults.append(f"{where}: {cls} has no member {member}")
            continue
        if IDENT.match(token):
            name = token.lstrip("~")
            if re.match(r"^T[A-Z]", name) and name not in bodies and not re.search(
                r"\b(?:using|enum(?:\s+class)?|typedef)\s+" + name + r"\b", joined
            ):
                faults.append(f"{where}: no class {name}")
            elif (
                name not in words
                and not generated_name(name, cmake)
                and not name.startswith(("Q", "q", "_NET", "WM_", "XCB"))
            ):
                faults.append(f"{where}: {name} occurs nowhere in the code")

    for folder in UNIT_FOLDERS:
        units = {unit_of(p) for p in (ROOT / folder).iterdir() if p.suffix in SOURCE_SUFFIXES}
        rows = tables.get(folder, [])
        named = {n for _, names, _ in rows for n in names}
        for unit in sorted(units):
            if unit in named:
                continue
            # A header that only serves another unit is named in that unit's row.
            if any(
                f"`{unit}`" in text and any(unit.startswith(n.split(".")[0]) for n in names) for _, names, text in rows
            ):
                continue
            faults.append(f"docs/ARCHITECTURE.md: {folder}/{unit} has no row in the {folder}/ table")
        for number, names, _ in rows:
            for n in names:
                if n not in units:
                    faults.append(f"docs/ARCHITECTURE.md:{number}: the {folder}/ table names {n}, which is no unit")

    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
