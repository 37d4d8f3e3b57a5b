#include "TextArea.h"

#include "WidgetStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>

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
    area_->installEventFilter(this);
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

bool TTextArea::eventFilter(QObject* o, QEvent* e)
{
    // Qt's text widgets take what an input method commits even when they are
    // read-only (a dead key's character, an IBus commit went into the help
    // text): a read-only box takes no text from it, as it takes no key.
    if (o == area_ && e->type() == QEvent::InputMethod && readOnly_)
        return true;
    return TWinControl::eventFilter(o, e);
}
