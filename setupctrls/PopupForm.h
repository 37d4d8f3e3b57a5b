// The small always-on-top tool window a circle (or link group) shows: its
// radio panel, the panel's lines in a read-only text area, and the Previous,
// Next and Done buttons. Built once, then only hidden and shown again.
#pragma once

#include "Form.h"
#include "StatusBar.h"

class TButton;
class TMemo;
class TPopupCircle;

class TPopupForm : public TForm {
    Q_OBJECT
public:
    // Built by a circle, which owns it (owner) and is its Highlight.
    TPopupForm(TComponent* owner, TPopupCircle& highlight);

    TStatusBar* PopupStatus = nullptr;
    // Close the popup when the pointer is outside it. While set, where the
    // pointer is is also asked every so often: a popup shown under the
    // pointer is never told the pointer entered, so never that it left.
    bool CloseOnLeave() const { return closeOnLeave_; }
    void SetCloseOnLeave(bool v);
    // The circle that built the popup: it hears of the popup's activation
    // and handles its buttons.
    TPopupCircle* Highlight() const { return highlight_; }

    // Creates the status bar, buttons and text area from the client size the
    // popup has now; memoHeight is the text area's height.
    void BuildChildren(int memoHeight, const QStringList& lines);
    TButton* DoneButton() const { return done_; }

    // The pointer left the popup or a control inside it.
    void PointerLeft() override;
    // Whether a screen point lies inside the window, frame and title included.
    bool ContainsScreenPoint(TPoint p) const;

    // Places the popup at its wanted outer top-left, moved just inside the
    // available area of its monitor. Until the window manager has framed the
    // popup its outer size is a guess; once the real frame is known the popup
    // is kept inside again from the same wanted place, unless the user has
    // moved it since.
    void PlaceOnScreen(TPoint wanted, const TRect& area) { KeepOn(wanted, area); }

protected:
    void Activate(bool active) override;

private:
    TPopupCircle* const highlight_;
    TButton* done_ = nullptr;
    bool closeOnLeave_ = false;
};
