// The "How to use this program" window: a title, the help document and the
// Start button that begins the guided sequence on the board's photograph.
// It stays on top of the main window and is built once, then only hidden and
// shown again.
#pragma once

#include "Form.h"

class TButton;
class TLabel;
class TRichEdit;

class THelpForm : public TForm {
    Q_OBJECT
public:
    explicit THelpForm(TComponent* owner);

    TRichEdit* HelpRich = nullptr;
    TLabel* HelpLabel = nullptr;
    TButton* CloseButton = nullptr;  // this window closes through Start alone
    TButton* StartButton = nullptr;

    // Creates the controls around the help document and sizes the window for
    // the screen it will show on.
    void Build(const QByteArray& helpRtf);

    // Does ahead, while the program waits to show the window, the work its
    // first showing would do: polishing its widgets and laying out the help
    // document, fonts loaded. Nothing the user sees changes.
    void PrepareToShow();

    // Hides the window and starts the guided sequence on the main window's
    // board photograph.
    void StartButtonClick(TObject* Sender);

private:
    void ScaleForScreen();
};

// The factor a window designed for 800x450 grows by on a larger screen; 1 on
// a smaller one.
double LargeScreenFactor(int screenWidth, int screenHeight);
// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double v);
