/*
 * Wraps a Qt status bar, size grip on, as a control that refuses the focus.
 */
#include "StatusBar.h"

#include <QStatusBar>

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner)
{
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(true);
    SetInner(bar);
    setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 100, 19);
}
