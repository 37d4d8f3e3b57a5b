// What a form asks of the program that runs it, and all it asks: which form
// is the main window (its close ends the program) and that a form has
// painted. The application object answers once it exists; without one every
// form is an ordinary window.
#pragma once

class TForm;

class TFormHost {
public:
    virtual TForm* MainForm() const = 0;
    // Ends the program's message loop.
    virtual void Terminate() = 0;
    // Told by a form when it first paints.
    virtual void FormPainted(TForm* form) = 0;

protected:
    ~TFormHost() = default;
};
