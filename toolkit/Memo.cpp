#include "Memo.h"
#include "WidgetStyle.h"

#include "Colors.h"

#include <QPlainTextEdit>
#include <QScrollBar>

TMemo::TMemo(TComponent* owner) : TWinControl(owner), edit_(new QPlainTextEdit)
{
    SetInner(edit_);
    SetScrollBars(ssNone);
    SetWordWrap(true);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
}

QStringList TMemo::Lines() const
{
    QString text = edit_->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines) { edit_->setPlainText(lines.join(QLatin1Char('\n'))); }

void TMemo::AddLine(const String& line)
{
    QStringList lines = Lines();
    lines << line;
    SetLines(lines);
}

String TMemo::MemoText() const { return edit_->toPlainText(); }

void TMemo::SetMemoText(const String& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    edit_->setPlainText(t);
}

void TMemo::SetReadOnly(bool v)
{
    readOnly_ = v;
    edit_->setReadOnly(v);
}

void TMemo::SetScrollBars(Tk::TScrollStyle s)
{
    scrollBars_ = s;
    ApplyScrollBars(edit_, s);
}

void TMemo::SetWordWrap(bool v)
{
    wordWrap_ = v;
    edit_->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::ColorChanged()
{
    SetBaseColor(edit_, Color());
    Invalidate();
}
