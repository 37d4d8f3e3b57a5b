// A three-pin jumper: open, or a shunt over the left or the right pair. Some
// features have no open setting; AllowOpen false keeps the shunt on a pair.
// Radio panels never group three-pin jumpers.
#pragma once

#include "JumperBase.h"

// Where the shunt shows on screen, in words: "left pair" or "right pair" for
// a jumper lying down, "upper pair" or "lower pair" for one standing up, or
// "open".
String ShownPairText(Setup::TJumperState state, Setup::TOrientationType orientation);

class TThreeJumper : public TJumperBase {
    Q_OBJECT
    // JumperState comes first: a stored state is written while AllowOpen still
    // has its default, so a stored jsLeft/jsRight is never refused.
    Q_PROPERTY(Setup::TJumperState JumperState READ JumperState WRITE SetJumperState)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE SetAllowOpen)

public:
    explicit TThreeJumper(TComponent* owner);

    Setup::TJumperState JumperState() const { return state_; }
    // jsOpen is ignored while AllowOpen is false.
    void SetJumperState(Setup::TJumperState s);
    bool AllowOpen() const { return allowOpen_; }
    // Forbidding open moves an open shunt onto the left pair.
    void SetAllowOpen(bool v);

    // Steps open -> left -> right -> open (or back to left when open is not
    // allowed), then tells OnClick.
    void Click() override;

    // A push button to screen readers (a click moves the shunt on), described
    // by the pair the shunt shows on.
    TAccessRole AccessRole() const override { return TAccessRole::PushButton; }
    String AccessDescription() const override { return ShownPairText(state_, Orientation()); }

protected:
    void DrawJumper(TCanvas& c, int w, int h) override;

private:
    Setup::TJumperState state_ = jsOpen;
    bool allowOpen_ = true;
};
