#!/usr/bin/env python3
"""Checks that every published property's setter follows the one setter idiom.

A property published with Q_PROPERTY(... WRITE SetX) is written through
Change(field_, value) (toolkit/Types.h), which says whether the value changed;
what the property sets off runs only after a real change:

    if (!Change(field_, v))
        return;
    ...what follows a change...

A setter that only stores is `Change(field_, v);` and nothing else. A setter
may bring the value into range, or refuse it, before Change. A setter that
hands the value to another setter (SetLeft to SetBounds) is one call. A
setter that must act even when the value is the same says why in a comment
beginning "Unconditional:".

    tests/style/check_setters.py      prints each setter that breaks the idiom
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FOLDERS = ("toolkit", "setupctrls", "app")
CLASS = re.compile(r"^class\s+(\w+)\b[^;]*$")
WRITE = re.compile(r"Q_PROPERTY\([^)]*\bWRITE\s+(\w+)")


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def body_after(text, start):
    """The text between the brace that opens at or after start and its match."""
    open_at = text.index("{", start)
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at + 1 : i]
    raise ValueError("unbalanced braces")


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)\.h"', re.M)


def find_setter(cls, name, header_path, seen=None):
    """The body of the setter name as the class defines it, or as a base
    class of the same folder does (found through the header's includes)."""
    seen = seen if seen is not None else set()
    if header_path in seen or not header_path.exists():
        return None
    seen.add(header_path)
    header = header_path.read_text(encoding="utf-8")
    inline = re.compile(r"\bvoid\s+" + name + r"\s*\([^)]*\)\s*(?:override\s*)?\{")
    if m := inline.search(header):
        return body_after(header, m.start())
    source_path = header_path.with_suffix(".cpp")
    if source_path.exists():
        source = source_path.read_text(encoding="utf-8")
        outline = re.compile(r"^void\s+\w+::" + name + r"\s*\([^)]*\)\s*\n\{", re.M)
        if m := outline.search(source):
            return body_after(source, m.start())
    for included in INCLUDE.findall(header):
        body = find_setter(cls, name, header_path.with_name(included + ".h"), seen)
        if body is not None:
            return body
    return None


def judge(body):
    """None when the body follows the idiom, else what is wrong."""
    if "Unconditional:" in body:
        return None
    code = strip_comments(body)
    statements = [s.strip() for s in code.replace("\n", " ").split(";") if s.strip()]
    if not statements:
        return "stores nothing"
    if len(statements) == 1 and re.match(r"^(?:return\s+)?(?:\w+(?:->|\.))?Set\w*\(", statements[0]):
        return None  # hands the value to another setter
    if statements[-1].startswith("Change(") and sum("Change(" in s for s in statements) == 1:
        return None  # only stores, after whatever refuses or brings the value into range
    if re.search(r"(?<![!\w])Change\(", code) and not re.search(r"if\s*\(\s*!\s*Change\(", code):
        return "acts after Change whether or not the value changed"
    if re.search(r"if\s*\(\s*!\s*Change\(", code):
        return None
    return "writes its field without Change"


def main():
    faults = []
    for folder in FOLDERS:
        for header_path in sorted((ROOT / folder).glob("*.h")):
            header = header_path.read_text(encoding="utf-8")
            cls = None
            for line in header.splitlines():
                if m := CLASS.match(line):
                    cls = m.group(1)
                for name in WRITE.findall(line):
                    body = find_setter(cls, name, header_path)
                    where = f"{header_path.relative_to(ROOT)}: {cls}::{name}"
                    if body is None:
                        faults.append(f"{where}: no definition found")
                    elif (why := judge(body)) is not None:
                        faults.append(f"{where}: {why}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
