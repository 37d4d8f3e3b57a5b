/*
 * Stores the read-only, scroll-bar and word-wrap settings of a wrapped Qt scroll area and passes
 * on real changes, the scroll bars directly and the other two through the subclass.
 */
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
    // Applied directly, because SetScrollBars(ssNone) would find ssNone already stored and return,
    // leaving Qt's own as-needed bars.
    ApplyScrollBars(area_, scrollBars_);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
}

void TTextArea::SetReadOnly(bool v)
{
    if (!Change(readOnly_, v))
        return;
    ApplyReadOnly(v);
}

void TTextArea::SetScrollBars(Tk::TScrollStyle s)
{
    if (!Change(scrollBars_, s))
        return;
    ApplyScrollBars(area_, s);
}

void TTextArea::SetWordWrap(bool v)
{
    if (!Change(wordWrap_, v))
        return;
    ApplyWordWrap(v);
}

void TTextArea::ColorChanged()
{
    SetBaseColor(area_, Color());
    Invalidate();
}
