// The one place the tests read or drive what a user cannot reach through the
// window system, Qt's object tree or a screen reader. A class that has such
// state names `friend struct TestAccess;` and nothing more: its header carries
// no member that only tests call.
#pragma once

#include "Control.h"

struct TestAccess {
    // Controls and windows (toolkit).

    // Repaints the control has asked for so far: writing a property's current
    // value asks for none.
    static int InvalidateCount(const TControl& c) { return c.invalidateCount_; }

    // Wrapped widgets, the driver library and the support component.

    // The board, its circles and their popups.
};
