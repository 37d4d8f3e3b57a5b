// A status bar: one flat panel and the grip that resizes the window.
#pragma once

#include "WinControl.h"

class TStatusBar : public TWinControl {
    Q_OBJECT
public:
    explicit TStatusBar(TComponent* owner);
};
