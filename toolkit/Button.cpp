/*
 * Wraps a push button so that clicks and dialog keys both end in Click(), whichever way the user
 * presses it.
 */
#include "Button.h"

#include <QPushButton>

TButton::TButton(TComponent* owner) : TWinControl(owner), button_(new QPushButton(this))
{
    SetInner(button_);
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, [this] { Guarded([this] { Click(); }); });
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool v)
{
    if (!Change(default_, v))
        return;
    button_->setDefault(v);
}

void TButton::TextChanged() { button_->setText(Caption()); }

bool TButton::WantsDialogKey(int qtKey) const
{
    if (qtKey == Qt::Key_Escape)
        return cancel_;
    // Qt reports the main Return key and the keypad's Enter as different keys.
    return default_ && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter);
}

void TButton::DialogKey(int) { Click(); }
