// The background colour shared by the controls that host a Qt text widget.
#pragma once

#include "Types.h"

class QWidget;

// The background a text field paints behind its text.
void SetBaseColor(QWidget* widget, TColor color);
