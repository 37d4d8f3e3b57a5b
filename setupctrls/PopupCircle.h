// What a popup asks of the circle that built it, and all it asks: the
// popup's activation lights the circle's link group, and the popup's
// Previous, Next and Done buttons run the circle's handlers.
#pragma once

class TObject;

class TPopupCircle {
public:
    // The popup became or stopped being the active window.
    virtual void SetPopupActive(bool active, bool propagate) = 0;
    virtual void PreviousButtonClick(TObject* Sender) = 0;
    virtual void NextButtonClick(TObject* Sender) = 0;
    virtual void DoneButtonClick(TObject* Sender) = 0;

protected:
    ~TPopupCircle() = default;
};
