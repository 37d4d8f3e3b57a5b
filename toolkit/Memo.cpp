#include "Memo.h"

#include <QPlainTextEdit>

TMemo::TMemo(TComponent* owner) : TMemo(owner, new QPlainTextEdit) {}

TMemo::TMemo(TComponent* owner, QPlainTextEdit* edit) : TTextArea(owner, edit), edit_(edit) {}

QStringList TMemo::Lines() const
{
    // Splitting an empty text would give one empty line, so it is answered with no lines; "a"
    // followed by a line break gives two, "a" and "".
    QString text = edit_->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines)
{
    // Unconditional: the lines live in the Qt text box, not in a field.
    edit_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::AddLine(const String& line)
{
    QStringList lines = Lines();
    lines << line;
    SetLines(lines);
}

void TMemo::SetMemoText(const String& text)
{
    // Unconditional: the text lives in Qt's widget, which tells its readers
    // only of a real change.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    edit_->setPlainText(t);
}

void TMemo::ApplyReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TMemo::ApplyWordWrap(bool wrap)
{
    edit_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
