// The window side of a circle's popup: building the popup the first time it
// is shown, with the circle's radio panel moved into it, sizing and placing
// it, showing it again, telling whether the pointer is over it, and closing
// it. What the popup means (pinned, lit, checked in the menu) stays with the
// circle; the host knows only the window.
#pragma once

#include "Types.h"

#include <optional>

class TControl;
class TPopupCircle;
class TPopupForm;
class TRadioPanel;
struct TPopupRequest;

// What a circle's popup is built around, as the circle stands when its popup
// is shown.
struct TPopupGuest {
    // The window's caption, and its tag (the ordinal of the circle's kind):
    // together they tell the popup of a link group from every other window.
    String caption;
    int tag = 0;
    // The radio panel the popup shows, if any.
    TRadioPanel* panel = nullptr;
    // Where the circle's board stood before it centred itself; none when the
    // circle is not on a board.
    std::optional<TPoint> boardOrigin;
};

class TPopupHost {
public:
    // circle owns the popup and is its Highlight; onClose runs whenever the
    // popup closes, by whatever route.
    TPopupHost(TControl& circle, TPopupCircle& highlight, TCloseEvent onClose);
    TPopupHost(const TPopupHost&) = delete;
    TPopupHost& operator=(const TPopupHost&) = delete;

    // The popup this host built; none before the first showing, and none
    // when another circle of the link group built the group's popup.
    TPopupForm* Popup() const { return popup_; }
    // Whether the popup is built and on the screen.
    bool Showing() const;

    // Shows the popup (and brings it to the front), building it the first
    // time. Builds nothing when a window with the guest's caption and tag
    // exists already: a linked circle built the group's popup and shows it.
    void Show(const TPopupGuest& guest);
    // Whether the pointer is over the popup, frame and title bar included.
    bool PointerInside() const;
    // The popup closes once the pointer leaves it.
    void SetCloseOnLeave(bool v);
    // Gives the popup the keyboard focus, back to the control that had it.
    void Focus();
    // Closes the popup through the window's ordinary close, so its close
    // handler runs.
    void Close();

private:
    void Build(const TPopupGuest& guest);
    // What the popup being built is sized and placed around.
    TPopupRequest Request(const TPopupGuest& guest) const;
    // Moves the radio panel into the popup being built, at its top-left,
    // with the popup's client area sized to client around it; the popup
    // takes the panel's activation handlers.
    void HostPanel(TRadioPanel& panel, TSize client);

    TControl& circle_;
    TPopupCircle& highlight_;
    TCloseEvent onClose_;
    TPopupForm* popup_ = nullptr;
};
