// A push button. The default button answers Enter, the cancel button Esc,
// anywhere in its window.
#pragma once

#include "WinControl.h"

class QPushButton;

class TButton : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { Change(cancel_, v); }

    bool WantsDialogKey(int qtKey) const override;
    void DialogKey(int qtKey) override;

protected:
    void TextChanged() override;

private:
    QPushButton* button_;
    bool default_ = false;
    bool cancel_ = false;
};
