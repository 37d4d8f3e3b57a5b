#!/usr/bin/env python3
"""Keeps app/ and setupctrls/ to the toolkit's vocabulary.

Above toolkit/ the code speaks of controls, forms and notify events; Qt's
widgets, events and timers stay inside the toolkit. What Qt may show above
it is exactly this:
- Qt's string types: QString, QStringList, QByteArray, QLatin1String,
  QLatin1Char, QStringLiteral, QChar (and their headers);
- the meta-object macros through which a class publishes the properties the
  stored layout sets (Q_OBJECT, Q_PROPERTY, Q_ENUM_NS, ...; header QObject);
- QVariant and QMetaType inside DeclaredDefault, the layout reader's way of
  comparing a property's value.

Anything else of Qt fails the check, named by file and line: another Qt
header, another Q type, the Qt namespace, Qt's q-functions, signals and
slots, and calls of the widget and object API that controls inherit from
QWidget (show(), update(), setFocus(), ...).

    tests/style/check_boundary.py
"""

import pathlib
import re
import sys

FOLDERS = ("app", "setupctrls")

STRING_TYPES = {"QString", "QStringList", "QByteArray", "QLatin1String", "QLatin1Char", "QStringLiteral", "QChar"}
META_OBJECT_MACROS = {
    "Q_OBJECT", "Q_GADGET", "Q_NAMESPACE", "Q_PROPERTY", "Q_ENUM", "Q_ENUM_NS", "Q_FLAG", "Q_FLAG_NS",
    "Q_DECLARE_FLAGS", "Q_DECLARE_OPERATORS_FOR_FLAGS",
}
DECLARED_DEFAULT_TYPES = {"QVariant", "QMetaType"}
HEADERS = STRING_TYPES - {"QLatin1String", "QLatin1Char", "QStringLiteral"} | {"QObject", "QVariant"}

# Member functions of QWidget, QObject and QWindow that a control inherits,
# less the names Qt's string types share and names too plain to tell apart
# from our own (x, y, size, data, parent, ...).
WIDGET_API = set("""
    accessibleDescription accessibleName actions activateWindow addAction adjustSize autoFillBackground
    backgroundRole blockSignals childAt children childrenRect clearFocus clearMask close connect contentsMargins
    contentsRect create createWinId cursor deleteLater destroy devicePixelRatio devicePixelRatioF disconnect
    dumpObjectInfo dumpObjectTree ensurePolished eventFilter findChild findChildren focusNextChild
    focusNextPrevChild focusPolicy focusPreviousChild focusProxy focusWidget font fontInfo fontMetrics
    foregroundRole frameGeometry frameMargins frameSize geometry grab grabKeyboard grabMouse hasFocus
    hasMouseTracking height heightForWidth hide inherits installEventFilter isActiveWindow isAncestorOf
    isEnabled isEnabledTo isExposed isFullScreen isHidden isMaximized isMinimized isModal isVisible
    isVisibleTo isWidgetType isWindow isWindowType killTimer layout lower mapFrom mapFromGlobal mapFromParent
    mapTo mapToGlobal mapToParent maximumSize metaObject minimumSize minimumSizeHint move moveToThread
    nativeParentWidget normalGeometry objectName palette parentWidget pos property raise rect releaseKeyboard
    releaseMouse removeEventFilter render repaint requestActivate requestUpdate resize restoreGeometry
    saveGeometry scroll sender setAcceptDrops setAccessibleDescription setAccessibleName setAttribute
    setAutoFillBackground setBackgroundRole setContentsMargins setCursor setDisabled setEnabled
    setFixedHeight setFixedSize setFixedWidth setFocus setFocusPolicy setFocusProxy setFont setGeometry
    setHidden setLayout setMask setMaximumHeight setMaximumSize setMaximumWidth setMinimumHeight
    setMinimumSize setMinimumWidth setMouseTracking setObjectName setPalette setParent setProperty
    setSizePolicy setStatusTip setStyle setStyleSheet setTabOrder setToolTip setUpdatesEnabled setVisible
    setWindowFlag setWindowFlags setWindowIcon setWindowModality setWindowOpacity setWindowState
    setWindowTitle show showFullScreen showMaximized showMinimized showNormal sizeHint sizePolicy stackUnder
    startTimer styleSheet testAttribute toolTip underMouse unsetCursor update updateGeometry updatesEnabled
    visibleRegion width winId window windowFlags windowHandle windowIcon windowModality windowOpacity
    windowState windowTitle
""".split())
Q_FUNCTIONS = {"qobject_cast", "qvariant_cast", "qApp", "qputenv", "qgetenv", "qunsetenv"}
SIGNAL_WORDS = {"emit", "signals", "slots"}

INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
Q_TYPE = re.compile(r"\bQ[A-Z]\w*")
Q_MACRO = re.compile(r"\bQ_[A-Z_]+\b")
Q_LOWER = re.compile(r"\bq[A-Z]\w*|\b(?:" + "|".join(sorted(Q_FUNCTIONS)) + r")\b")
QT_NAMESPACE = re.compile(r"\bQt::")
# A call of a bare or member name; qualified names (std::move) are not the
# widget's.
CALL = re.compile(r"(?<![\w:])([a-z]\w*)\s*\(")
WORD = re.compile(r"\b(" + "|".join(sorted(SIGNAL_WORDS)) + r")\b")
LITERAL = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')
DECLARED_DEFAULT_DEFINITION = re.compile(r"^\S.*::DeclaredDefault\(")


def code_lines(path):
    """Each line's number and its code, comments and literals blanked."""
    in_block = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = ""
        i = 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                    continue
                in_block = False
                i = end + 2
            elif line.startswith("/*", i):
                in_block = True
                i += 2
            elif line.startswith("//", i):
                break
            else:
                code += line[i]
                i += 1
        if not INCLUDE.match(code):
            code = LITERAL.sub('""', code)
        yield number, code


def faults_of(path):
    in_declared_default = False
    for number, code in code_lines(path):
        # The exception covers a DeclaredDefault's declaration line and the
        # body of its definition, which closes with a brace in column 0.
        if DECLARED_DEFAULT_DEFINITION.match(code):
            in_declared_default = True
        allowed_types = STRING_TYPES | (DECLARED_DEFAULT_TYPES if in_declared_default or "DeclaredDefault(" in code else set())
        if in_declared_default and code.startswith("}"):
            in_declared_default = False

        m = INCLUDE.match(code)
        if m:
            header = m.group(1)
            if (header.startswith("Q") or header.startswith("qt")) and header not in HEADERS:
                yield number, f"includes <{header}>"
            continue
        for name in Q_TYPE.findall(code):
            if name not in allowed_types and name not in META_OBJECT_MACROS:
                yield number, f"uses {name}"
        for name in Q_MACRO.findall(code):
            if name not in META_OBJECT_MACROS:
                yield number, f"uses {name}"
        for name in Q_LOWER.findall(code):
            yield number, f"uses {name}"
        if QT_NAMESPACE.search(code):
            yield number, "uses the Qt namespace"
        for name in WORD.findall(code):
            yield number, f"uses {name}"
        for name in CALL.findall(code):
            if name in WIDGET_API:
                yield number, f"calls {name}() of the widget API"


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    files = sorted(p for folder in FOLDERS for p in (root / folder).iterdir() if p.suffix in (".h", ".cpp"))
    faults = 0
    for path in files:
        for number, what in faults_of(path):
            print(f"{path.relative_to(root)}:{number}: {what}")
            faults += 1
    print(f"{len(files)} files of {' and '.join(f + '/' for f in FOLDERS)} checked, {faults} outside the toolkit's vocabulary")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
