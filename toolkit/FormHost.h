// What a window of the toolkit asks of the program that runs it, and all it
// asks: which form is the main window (its close ends the program, the other
// windows open on its monitor) and that a form has painted. The application
// object answers and installs itself as the one host; without one every form
// is an ordinary window. This is the toolkit's only way to the main window;
// code above the toolkit asks the application object, which is this host.
#pragma once

#include "Types.h"

class TForm;

class TFormHost {
public:
    // The host every window asks; null while none is installed.
    static TFormHost* Current();
    static void SetCurrent(TFormHost* host);

    virtual TForm* MainForm() const = 0;
    // The main window's outer rectangle on the screen, frame included; empty
    // while there is no main window.
    virtual TRect MainFormFrame() const = 0;
    // Ends the program's message loop.
    virtual void Terminate() = 0;
    // Told by a form when it first paints.
    virtual void FormPainted(TForm* form) = 0;

protected:
    ~TFormHost() = default;
};
