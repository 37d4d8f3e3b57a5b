// A two-pin jumper: open, or closed by a shunt over both pins. On a feature
// panel with RadioEnabled the panel's two-pin jumpers act as one choice.
#pragma once

#include "JumperBase.h"

class TTwoJumper : public TJumperBase {
    Q_OBJECT
    Q_PROPERTY(bool Closed READ Closed WRITE SetClosed)

public:
    explicit TTwoJumper(TComponent* owner);

    bool Closed() const { return closed_; }
    void SetClosed(bool v);

    // Toggles the shunt, lets a radio panel close this jumper and open the
    // others, then tells OnClick, whose handler sees the final state.
    void Click() override;

    // A check box to screen readers, checked while the shunt is fitted.
    TAccessRole AccessRole() const override { return TAccessRole::CheckBox; }
    bool AccessChecked() const override { return closed_; }
    String AccessDescription() const override;

protected:
    void DrawJumper(TCanvas& c, int w, int h) override;

private:
    bool closed_ = false;
};
