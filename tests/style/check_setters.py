#!/usr/bin/env python3
"""Checks that every setter follows the one setter idiom.

A setter is a member function named SetX that takes the one value to
store, in app/, setupctrls/ or toolkit/: published properties, their
overrides in derived classes, and the plain setters alike. Each stores
through Change(field_, value) (toolkit/Types.h), which says whether the
value changed, and what the value sets off runs only after a real change:

    if (!Change(field_, v))
        return;
    ...what follows a change...

A setter that only stores is `Change(field_, v);` and nothing else. Before
Change a setter may refuse the value (`if (...) return;`) or bring it into
range (writing its own parameter, or a local value), and nothing else: an
action before Change would run for the current value too. A setter that
hands the value to another of the program's setters (SetLeft to SetBounds)
is one call. A setter that must act even when the value is the same says
why in a comment beginning "Unconditional:".

    tests/style/check_setters.py      prints each setter that breaks the idiom
"""

import pathlib
import re
import sys

from cpp_text import body_at, strip_comments

ROOT = pathlib.Path(__file__).resolve().parents[2]
FOLDERS = ("toolkit", "setupctrls", "app")
# A setter's head: inline in a class (its class is found around it) or
# defined outside it as Class::SetX.
HEAD = re.compile(
    r"^[ \t]*(?:virtual\s+|static\s+|inline\s+)*void\s+(?:(\w+)::)?(Set[A-Z]\w*)\s*\(([^)]*)\)\s*"
    r"(?:const\s*)?(?:override\s*|final\s*)*\{",
    re.M,
)
CLASS = re.compile(r"^(?:class|struct)\s+(\w+)\b[^;]*$", re.M)


def parameters(params):
    """The parameters' names."""
    names = []
    for p in params.split(","):
        p = p.split("=")[0].strip()
        if not p:
            continue
        m = re.search(r"[\s*&](\w+)\s*$", p)
        names.append(m.group(1) if m else "")
    return names


def statements(code):
    """The body's statements, each an if with its branch kept whole."""
    out, depth, start = [], 0, 0
    for i, ch in enumerate(code):
        if ch in "({":
            depth += 1
        elif ch in ")}":
            depth -= 1
            if ch == "}" and depth == 0:
                # A block ends its statement ("if (...) { ... }").
                out.append(code[start : i + 1].strip())
                start = i + 1
        elif ch == ";" and depth == 0:
            out.append(code[start:i].strip())
            start = i + 1
    rest = code[start:].strip()
    if rest:
        out.append(rest)
    return [re.sub(r"\s+", " ", s) for s in out if s]


def refuses_or_ranges(statement, names):
    """A statement allowed before Change: one that refuses the value, brings
    a parameter into range, or works out a local value."""
    if re.match(r"^if \(.*\) (?:\{ )?(?:return|throw)\b[^;]*(?: \})?$", statement):
        return True
    if re.match(r"^(?:if \(.*\) )?(?:\{ )?(" + "|".join(map(re.escape, names)) + r") = ", statement):
        return True
    # A local value: "const int w = ...", "auto x = ...", "TRect r = ...".
    if re.match(r"^(?:const )?[\w:<>]+(?: ?[&*])?(?: const)? \w+ = ", statement) and not re.match(r"^\w+ = ", statement):
        return True
    return False


def judge(body, names):
    """None when the body follows the idiom, else what is wrong."""
    if "Unconditional:" in body:
        return None
    code = strip_comments(body)
    stmts = statements(code)
    if not stmts:
        return "stores nothing"
    if len(stmts) == 1 and re.match(r"^(?:if \(.*\) )?(?:return )?(?:\w+(?:->|\.))?Set[A-Z]\w*\(", stmts[0]):
        return None  # hands the value to another of the program's setters
    change_at = next((i for i, s in enumerate(stmts) if re.search(r"(?<![\w.>])Change\(", s)), None)
    if change_at is None:
        if any(re.search(r"\b\w+_ = ", s) for s in stmts) or any("==" in s or "!=" in s for s in stmts):
            return "compares by hand or stores without Change"
        return "acts whatever the value, without saying why (Unconditional:)"
    if sum(bool(re.search(r"(?<![\w.>])Change\(", s)) for s in stmts) > 1:
        return "stores through Change more than once"
    before = [s for s in stmts[:change_at] if not refuses_or_ranges(s, names)]
    if before:
        return f"acts before Change: {before[0][:60]}"
    at = stmts[change_at]
    if change_at == len(stmts) - 1 and re.match(r"^(?:\(void\) ?)?Change\(", at):
        return None  # only stores
    if re.match(r"^if \( ?! ?Change\(.*\)\) (?:\{ )?return(?: \})?$", at):
        return None
    return "acts after Change whether or not the value changed"


def setters():
    """(where, Class::SetX, body, parameter names) for every setter."""
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).glob("*.[hc]*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8")
            classes = [(m.start(), m.group(1)) for m in CLASS.finditer(text)]
            for m in HEAD.finditer(text):
                cls = m.group(1) or next((c for at, c in reversed(classes) if at < m.start()), None)
                if cls is None:
                    continue
                names = parameters(m.group(3))
                if len(names) != 1:
                    continue  # SetFocus() takes no value, SetBounds() and SetPixel() are operations
                line = text.count("\n", 0, m.start()) + 1
                # The comment right above a setter written on one line counts
                # as its own.
                above = re.search(r"((?:^[ \t]*//[^\n]*\n)*)\Z", text[: m.start()], re.M).group(1)
                body = above + body_at(text, m.end() - 1)
                yield f"{path.relative_to(ROOT)}:{line}", f"{cls}::{m.group(2)}", body, names


def main():
    faults = []
    count = 0
    for where, name, body, names in setters():
        count += 1
        if (why := judge(body, names)) is not None:
            faults.append(f"{where}: {name}: {why}")
    for f in faults:
        print(f)
    if "-v" in sys.argv:
        print(f"{count} setters, {len(faults)} at fault")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
