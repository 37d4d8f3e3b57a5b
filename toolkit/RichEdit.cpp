#include "RichEdit.h"
#include "WidgetStyle.h"

#include "Colors.h"
#include "RtfReader.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTextEdit>

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner), edit_(new QTextEdit)
{
    edit_->setAcceptRichText(false);  // pasted text arrives plain, as typed text does
    SetInner(edit_);
    SetScrollBars(ssNone);
    SetWordWrap(true);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
}

void TRichEdit::LoadRtf(const QByteArray& rtf)
{
    ReadRtf(rtf, *edit_->document());
    edit_->moveCursor(QTextCursor::Start);
}

String TRichEdit::PlainText() const { return edit_->toPlainText(); }

namespace {
// What showing a widget does first, parents before children: the resize
// events held back while it was hidden.
void SendPendingResizes(QWidget* w)
{
    if (w->isWindow() || w->isVisible())
        return;
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent e(w->size(), QSize());
        QCoreApplication::sendEvent(w, &e);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    for (QObject* child : w->children())
        if (child->isWidgetType())
            SendPendingResizes(static_cast<QWidget*>(child));
}
}  // namespace

void TRichEdit::LayOutAhead()
{
    edit_->ensurePolished();
    SendPendingResizes(edit_);
}

QTextDocument* TRichEdit::Document() const { return edit_->document(); }

void TRichEdit::SetReadOnly(bool v)
{
    readOnly_ = v;
    edit_->setReadOnly(v);
}

void TRichEdit::SetScrollBars(Tk::TScrollStyle s)
{
    scrollBars_ = s;
    ApplyScrollBars(edit_, s);
}

void TRichEdit::SetWordWrap(bool v)
{
    wordWrap_ = v;
    edit_->setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::ColorChanged()
{
    SetBaseColor(edit_, Color());
    Invalidate();
}
