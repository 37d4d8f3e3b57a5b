// Small settings shared by the controls that host a Qt text widget.
#pragma once

#include "Types.h"

class QAbstractScrollArea;
class QWidget;

// The background a text field paints behind its text.
void SetBaseColor(QWidget* widget, TColor color);
// Scroll bars shown always or never, as the platform's text areas have them.
void ApplyScrollBars(QAbstractScrollArea* area, Tk::TScrollStyle style);
