#include "TextArea.h"

#include "WidgetStyle.h"

#include <QAbstractScrollArea>

namespace {
// Scroll bars shown always or never, as the platform's text areas have them.
void ApplyScrollBars(QAbstractScrollArea* area, Tk::TScrollStyle style)
{
    const bool v = style == ssVertical || style == ssBoth, h = style == ssHorizontal || style == ssBoth;
    area->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
}  // namespace

TTextArea::TTextArea(TComponent* owner, QAbstractScrollArea* area) : TWinControl(owner), area_(area)
{
    SetInner(area_);
    ApplyScrollBars(area_, scrollBars_);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
}

void TTextArea::SetReadOnly(bool v)
{
    if (v == readOnly_)
        return;
    readOnly_ = v;
    ApplyReadOnly(v);
}

void TTextArea::SetScrollBars(Tk::TScrollStyle s)
{
    if (s == scrollBars_)
        return;
    scrollBars_ = s;
    ApplyScrollBars(area_, s);
}

void TTextArea::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    ApplyWordWrap(v);
}

void TTextArea::ColorChanged()
{
    SetBaseColor(area_, Color());
    Invalidate();
}
