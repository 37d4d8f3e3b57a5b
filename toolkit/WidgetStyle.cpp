#include "WidgetStyle.h"

#include "Colors.h"

#include <QAbstractScrollArea>

void SetBaseColor(QWidget* widget, TColor color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    widget->setPalette(pal);
}

void ApplyScrollBars(QAbstractScrollArea* area, Tk::TScrollStyle style)
{
    const bool v = style == ssVertical || style == ssBoth, h = style == ssHorizontal || style == ssBoth;
    area->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
