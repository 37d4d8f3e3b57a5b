// The one place the tests read or drive what a user cannot reach through the
// window system, Qt's object tree or a screen reader. A class that has such
// state names `friend struct TestAccess;` and nothing more: its header carries
// no member that only tests call.
#pragma once

struct TestAccess {
    // Controls and windows (toolkit).

    // Wrapped widgets, the driver library and the support component.

    // The board, its circles and their popups.
};
