#include "RichEdit.h"

#include "RtfReader.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTextEdit>

namespace {
QTextEdit* NewEditor()
{
    auto* edit = new QTextEdit;
    edit->setAcceptRichText(false);  // pasted text arrives plain, as typed text does
    return edit;
}
}  // namespace

TRichEdit::TRichEdit(TComponent* owner) : TRichEdit(owner, NewEditor()) {}

TRichEdit::TRichEdit(TComponent* owner, QTextEdit* edit) : TTextArea(owner, edit), edit_(edit) {}

void TRichEdit::LoadRtf(const QByteArray& rtf)
{
    ReadRtf(rtf, *edit_->document());
    edit_->moveCursor(QTextCursor::Start);
}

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

void TRichEdit::ApplyReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TRichEdit::ApplyWordWrap(bool wrap) { edit_->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }
