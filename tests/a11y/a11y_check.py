#!/usr/bin/env python3
"""Drives the running program the way a screen reader user does: through the
AT-SPI accessibility bus only, no pointer, no keyboard, no screen pixels.
Prints one line per check and "N passed, N failed"; exits non-zero on a
failure. With --dump it prints what a reader finds in every window instead.
Usage: a11y_check.py --pid PROCESS_ID [--dump]
"""
import sys
import time

import pyatspi
from gi.repository import GLib

PASSED = 0
FAILED = 0
EVENTS = []


def check(name, ok, detail=""):
    global PASSED, FAILED
    if ok:
        PASSED += 1
        print("ok   " + name)
    else:
        FAILED += 1
        print("FAIL " + name + ("  (" + detail + ")" if detail else ""))
    return ok


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def wait_for(probe, seconds=10.0):
    """Polls probe() until it returns something true; returns that or None."""
    end = time.time() + seconds
    while True:
        pump()
        try:
            value = probe()
        except Exception:  # objects come and go while a window builds
            value = None
        if value or time.time() > end:
            return value
        time.sleep(0.1)


def role(acc):
    return acc.getRoleName()


def states(acc):
    return acc.getState()


def showing(acc):
    s = states(acc)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def walk(acc):
    yield acc
    for c in children(acc):
        if c is not None:
            yield from walk(c)


def find(root, name=None, roles=None, pred=None):
    for acc in walk(root):
        if name is not None and acc.name != name:
            continue
        if roles is not None and role(acc) not in roles:
            continue
        if pred is not None and not pred(acc):
            continue
        return acc
    return None


def apps_of(pid):
    """The applications on the bus whose process is pid."""
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in desktop if app is not None and app.get_process_id() == pid]


def toolkit(app):
    try:
        return app.get_toolkit_name()
    except Exception:
        return "?"


def window(app, caption):
    for win in children(app):
        if win is not None and win.name == caption:
            return win
    return None


def shown_window(app, caption):
    win = window(app, caption)
    return win if win is not None and showing(win) else None


def do_action(acc, *wanted):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n.lower() in wanted:
            return action.doAction(i)
    raise RuntimeError("no action %s on %s (has %s)" % (wanted, acc.name, names))


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, -1)


def checked(acc):
    return states(acc).contains(pyatspi.STATE_CHECKED)


def on_event(event):
    """Keeps the event's kind, its object's name, its first number, and what
    it carries: a text, or the name of the object it points at."""
    try:
        data = event.any_data
        if not isinstance(data, str):
            data = ("object", data.name) if hasattr(data, "name") else None
        EVENTS.append((event.type, event.source.name, event.detail1, data))
    except Exception:
        pass


def told_checked(name):
    """A change of the checked state of the object whose name (state in words
    left aside) is name was heard."""
    return any(e[0].startswith("object:state-changed:checked") and e[1].split(",")[0] == name for e in EVENTS)


def describe(acc, depth=0):
    """One line per object: role, name, description, states that matter."""
    s = states(acc)
    flags = [n for n, st in (("checked", pyatspi.STATE_CHECKED), ("pressed", pyatspi.STATE_PRESSED),
                             ("editable", pyatspi.STATE_EDITABLE), ("focusable", pyatspi.STATE_FOCUSABLE),
                             ("selected", pyatspi.STATE_SELECTED)) if s.contains(st)]
    if not showing(acc):
        flags.append("hidden")
    line = "  " * depth + role(acc) + ' "' + acc.name + '"'
    if acc.description:
        line += " [" + acc.description + "]"
    if flags:
        line += " {" + ", ".join(flags) + "}"
    acts = action_names(acc)
    if acts and role(acc) not in ("frame", "dialog", "menu bar", "menu"):
        line += " actions: " + ", ".join(acts)
    print(line)
    for c in children(acc):
        if c is not None and (showing(c) or role(acc) in ("menu", "menu bar", "combo box")):
            describe(c, depth + 1)


def main():
    dump = "--dump" in sys.argv
    pid = int(sys.argv[sys.argv.index("--pid") + 1])
    if not check("the program (process %d) is on the accessibility bus" % pid,
                 bool(wait_for(lambda: apps_of(pid), 30))):
        return
    app = wait_for(lambda: next((a for a in apps_of(pid) if window(a, "Setup") is not None), None), 10)
    if not check("its main window is named Setup", app is not None):
        return
    main_win = window(app, "Setup")
    help_win = wait_for(lambda: shown_window(app, "Instructions for Settings utility"), 10)
    # Every bridge in the process has registered by the time a window shows:
    # a reader lists one application for the program, with its windows.
    apps = apps_of(pid)
    check("a reader finds one application for the program", len(apps) == 1,
          ", ".join("%s (%s, %d windows)" % (a.name, toolkit(a), a.childCount) for a in apps))

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked",
                                           "object:property-change:accessible-description",
                                           "object:property-change:accessible-name",
                                           "object:active-descendant-changed")

    # Windows: the main window a frame, the help window a dialog, both named.
    check("the main window is a frame named Setup", role(main_win) == "frame", role(main_win))
    check("the help window is a dialog named by its caption",
          help_win is not None and role(help_win) == "dialog", help_win and role(help_win))

    # Nothing unnamed between a window and its controls.
    anonymous = [role(a) for w in (main_win, help_win) if w is not None for a in walk(w)
                 if role(a) in ("filler", "panel") and not a.name]
    check("no unnamed filler or panel inside the windows", not anonymous, ", ".join(anonymous))

    # Circles: toggle buttons named as the menus show their titles.
    circles = [a for a in walk(main_win) if role(a) in ("toggle button", "push button")
               and a.description in ("jumper settings", "information only")]
    names = {c.name for c in circles}
    check("fourteen circles read as buttons", len(circles) == 14, str(len(circles)))
    check("a circle is named as the menu shows its title",
          "DAC Range (CH1 & CH2)" in names and "IRQ Level" in names, ", ".join(sorted(names)))
    info = find(main_win, "Analog Outputs", ("toggle button", "push button"))
    check("an information circle is described as information",
          info is not None and info.description == "information only", info and info.description)
    base_circle = find(main_win, "Base Address", ("toggle button", "push button"))
    check("a circle's press action is offered", base_circle is not None and "press" in action_names(base_circle))

    if dump:
        print("--- main window")
        describe(main_win)
        print("--- help window")
        describe(help_win)

    # Settings > Base Address by the menu entry's action.
    bar = find(main_win, roles=("menu bar",))
    settings = bar and find(bar, "Settings", ("menu item", "menu"))
    entry = settings and find(settings, "Base Address", ("menu item",))
    check("the Settings menu lists Base Address", entry is not None)
    if entry is None:
        return
    do_action(entry, "press", "click", "activate")
    popup = wait_for(lambda: shown_window(app, "Base Address"))
    check("the menu entry opens the Base Address popup, a dialog",
          popup is not None and role(popup) == "dialog", popup and role(popup))
    if popup is None:
        return
    check("the circle reads as pressed while its popup is pinned",
          wait_for(lambda: checked(base_circle), 3) is True)
    check("the circle's change was announced", wait_for(lambda: told_checked(base_circle.name), 5) is True,
          str(EVENTS))

    anonymous = [role(a) for a in walk(popup) if role(a) in ("filler", "panel") and not a.name]
    check("no unnamed filler or panel inside the popup", not anonymous, ", ".join(anonymous))
    kids = [a for a in children(popup)]
    order = [(role(a), a.name) for a in kids]
    memo = next((a for a in kids if role(a) in ("text", "entry", "paragraph") and a.name != "base address"
                 and states(a).contains(pyatspi.STATE_READ_ONLY)), None)
    check("the popup's text area reads the panel's lines",
          memo is not None and "Enter the base address (in hex)" in text_of(memo), memo and text_of(memo)[:60])
    buttons = [a.name for a in kids if role(a) == "push button"]
    check("Previous, Next and Done come last, in that order", buttons[-3:] == ["Previous", "Next", "Done"],
          str(buttons))
    check("the panel's controls come before the text area", kids.index(memo) > 0 if memo in kids else False,
          str(order))

    field = find(popup, "base address", ("text", "entry"))
    check("the address field is editable text", field is not None
          and states(field).contains(pyatspi.STATE_EDITABLE))
    if field is None:
        return
    EVENTS.clear()
    field.queryEditableText().setTextContents("2A0")
    # Every text of the popup answers every text question at every offset,
    # both kinds of boundary (start and end), the end of the text included:
    # one unanswered question would hang the program (and this call).
    field.queryEditableText().setTextContents("3E0 x")
    slow = []
    texts = [a for a in walk(popup) if "Text" in pyatspi.listInterfaces(a)]
    for acc in texts:
        t = acc.queryText()
        n = t.characterCount
        for offset in sorted(set(list(range(0, min(n, 40) + 1)) + [max(n - 1, 0), n])):
            for boundary in range(7):  # char, word and sentence start and end, line start and end
                for ask in (t.getTextBeforeOffset, t.getTextAtOffset, t.getTextAfterOffset):
                    start = time.time()
                    ask(offset, boundary)
                    if time.time() - start > 2:
                        slow.append("%s at %d by %d" % (acc.name, offset, boundary))
    check("every text of the popup (%d) answers every question at once" % len(texts),
          len(texts) >= 2 and not slow, ", ".join(slow))
    jumpers = [find(popup, pred=lambda a, n=n: role(a) == "check box" and a.name.startswith("A%d," % n))
               for n in range(5, 10)]
    check("the five address jumpers read as check boxes", all(j is not None for j in jumpers))
    if not all(j is not None for j in jumpers):
        return
    want = [False, True, False, True, False]
    got = wait_for(lambda: [checked(j) for j in jumpers] == want and [checked(j) for j in jumpers], 5)
    check("2A0 reads A5..A9 as open, closed, open, closed, open", got == want,
          str([checked(j) for j in jumpers]))
    check("a jumper describes its state in words", jumpers[0].description == "open", jumpers[0].description)
    check("the change of A5 from the field was announced", wait_for(lambda: told_checked("A5"), 5) is True,
          str(EVENTS))

    # The same address again changes no jumper, so nothing is told.
    field.queryEditableText().setTextContents("2A0")
    do_action(jumpers[4], "toggle", "press")
    check("toggling A9 by its action closes it", wait_for(lambda: checked(jumpers[4]), 5) is True)
    check("the field then reads A0", wait_for(lambda: text_of(field) == "A0", 5) is True, text_of(field))
    check("the change of A9 was announced", wait_for(lambda: told_checked("A9"), 5) is True, str(EVENTS))
    # The program's events arrive in the order it sent them: once A9's is in,
    # so is everything the two writes of the field told.
    told = sorted(e[1].split(",")[0] for e in EVENTS if e[0].startswith("object:state-changed:checked")
                  and e[1].split(",")[0] in ("A5", "A6", "A7", "A8", "A9"))
    check("each jumper that changed was announced once (A5, A7 and A8 from the field, A9 toggled), "
          "the others not", told == ["A5", "A7", "A8", "A9"], str(told))
    # A reader typing on the user's behalf (an on-screen keyboard, dictation)
    # meets the key filter: "g" is refused. What the card then takes is told
    # with its text, as a reader speaks it.
    EVENTS.clear()
    field.queryEditableText().insertText(2, "g0", 2)
    check("a reader's insertion meets the key filter", wait_for(lambda: text_of(field) == "A00", 5) is True,
          text_of(field))
    check("the field's new description is told with its text",
          wait_for(lambda: any(e[0] == "object:property-change:accessible-description" and e[3] == "Actual: 200"
                               for e in EVENTS), 5) is True, str(EVENTS))

    if dump:
        print("--- Base Address popup")
        describe(popup)

    # Next leads to the interrupt level.
    nxt = find(popup, "Next", ("push button",))
    do_action(nxt, "press", "click")
    irq = wait_for(lambda: shown_window(app, "IRQ Level"))
    check("Next reaches the IRQ Level popup", irq is not None)
    check("the Base Address popup is gone after Next", wait_for(lambda: not showing(popup), 5) is True)
    if irq is None:
        return
    box = find(irq, "IRQ level", ("combo box",))
    item = box and find(box, "IRQ5", ("list item",))
    check("the IRQ list offers its items", item is not None)
    if item is None:
        return
    EVENTS.clear()
    do_action(item, "press", "click")
    irq_jumpers = {n: find(irq, pred=lambda a, n=n: role(a) == "check box" and a.name.startswith("IRQ %d," % n))
                   for n in (3, 4, 5, 6, 7, 10, 11, 12, 14, 15)}
    check("choosing IRQ5 closes IRQ 5's jumper", wait_for(lambda: checked(irq_jumpers[5]), 5) is True)
    others = [n for n, j in irq_jumpers.items() if n != 5 and checked(j)]
    check("and every other IRQ jumper is open", not others, str(others))
    check("IRQ5 reads as the selected item", wait_for(lambda: states(item).contains(pyatspi.STATE_SELECTED), 5)
          is True)
    check("the change of IRQ 5 was announced", wait_for(lambda: told_checked("IRQ 5"), 5) is True, str(EVENTS))
    check("the choice was told as the list's active item",
          wait_for(lambda: any(e[0] == "object:active-descendant-changed" and e[1] == "IRQ level"
                               and e[3] == ("object", "IRQ5") for e in EVENTS), 5) is True, str(EVENTS))
    if dump:
        print("--- IRQ Level popup")
        describe(irq)

    done = find(irq, "Done", ("push button",))
    do_action(done, "press", "click")
    check("Done closes the IRQ Level popup", wait_for(lambda: not showing(irq), 5) is True)

    # Three-pin jumpers: the pair the shunt shows on, and the click as action.
    dac = find(settings, "DAC Range (CH1 & CH2)", ("menu item",))
    do_action(dac, "press", "click")
    dac_win = wait_for(lambda: shown_window(app, "DAC Range (CH1  CH2)"))
    span = dac_win and find(dac_win, pred=lambda a: role(a) == "push button" and a.name.startswith("span, "))
    check("a three-pin jumper reads as a button with its pair", span is not None
          and span.description in ("left pair", "right pair", "open"), span and span.description)
    if span is not None:
        before = span.description
        EVENTS.clear()
        do_action(span, "press", "click")
        check("its press action moves the shunt", wait_for(lambda: span.description != before, 5) is True,
              before + " -> " + span.description)
        check("its name carries the new pair", span.name == "span, " + span.description, span.name)
        check("the new pair was announced with the new name",
              wait_for(lambda: any(e[0].startswith("object:property-change:accessible-name")
                                   and e[3] == span.name for e in EVENTS), 5) is True, str(EVENTS))
    if dump and dac_win is not None:
        print("--- DAC Range (CH1 & CH2) popup")
        describe(dac_win)

    # The technical support window, from the Help menu.
    help_menu = find(bar, "Help", ("menu item", "menu"))
    tech_entry = help_menu and find(help_menu, pred=lambda a: role(a) == "menu item" and "Support" in a.name)
    if tech_entry is not None:
        do_action(tech_entry, "press", "click")
    tech = wait_for(lambda: shown_window(app, "Technical Support"))
    check("the technical support window is a dialog named by its caption",
          tech is not None and role(tech) == "dialog", tech and role(tech))
    tech_text = tech and find(tech, roles=("text",))
    check("its text is readable", tech_text is not None and len(text_of(tech_text).strip()) > 0)
    help_text = help_win and find(help_win, roles=("text",))
    check("the help window's text is readable", help_text is not None and "circle" in text_of(help_text).lower(),
          help_text and text_of(help_text)[:80])
    if dump and tech is not None:
        print("--- Technical Support window")
        describe(tech)

    # File > Exit ends the program; the runner checks that it ends cleanly
    # with the reader still connected.
    file_menu = find(bar, "File", ("menu item", "menu"))
    exit_entry = file_menu and find(file_menu, "Exit", ("menu item",))
    check("File offers Exit", exit_entry is not None)
    if exit_entry is not None:
        do_action(exit_entry, "press", "click")


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # a broken tree is a failure, not a crash of the test
        check("the run went through", False, repr(e))
    print("%d passed, %d failed" % (PASSED, FAILED))
    sys.exit(0 if FAILED == 0 else 1)
