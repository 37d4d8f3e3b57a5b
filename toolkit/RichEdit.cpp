#include "RichEdit.h"
#include "WidgetStyle.h"

#include "Colors.h"
#include "RtfReader.h"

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
