// What screen readers are told when a drawn control's state changes: its
// checked state (a jumper closed, a circle's popup pinned) and its state in
// words (its description). A reader hears each real change once; writing the
// state a reader already has tells it nothing.
#pragma once

#include "Types.h"

class QObject;

class TStateAnnouncer {
public:
    // What changed since the state last noted.
    struct TChange {
        bool checked = false;
        bool description = false;
        bool Any() const { return checked || description; }
    };

    // Notes the control's state now and returns what changed since the last
    // note (a control starts unchecked, with no description).
    TChange Note(bool checked, const String& description);

    // Tells readers of the change, as object's. A toggle button's pressed
    // state goes with its checked state; for a control whose state in words
    // is part of its name, a new description is told as a new name.
    static void Tell(QObject* object, TChange change, bool toggleButton, bool stateInName = false);

private:
    bool checked_ = false;
    String description_;
};
