/*
 * Changes one role in a copy of the palette, so the widget's other colours stay.
 */
#include "WidgetStyle.h"

#include "Colors.h"

#include <QWidget>

void SetBaseColor(QWidget* widget, TColor color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    widget->setPalette(pal);
}
