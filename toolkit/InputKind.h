// Whether the user last worked the keyboard or the pointer. A control that
// shows where the keyboard focus is shows it only to keyboard users: a focus
// moved by code (back to a circle when its popup closes) shows when the last
// input was a key, and never after the pointer was moved or clicked.
#pragma once

class TInputKind {
public:
    // Starts watching the application's input (once; later calls do
    // nothing). Until the first input the pointer counts as the last.
    static void Watch();
    static bool LastWasKeyboard();
};
