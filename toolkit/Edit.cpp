#include "Edit.h"
#include "WidgetStyle.h"

#include "Codepage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <limits>

namespace {
// A maximum length of 0 means none; the line edit's own default would cut a
// text at 32767 characters.
constexpr int kNoLimit = std::numeric_limits<int>::max();
}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner), edit_(new QLineEdit(this))
{
    // Born inside the control, the line edit lays out its text in the
    // control's font only, not first in the application's, a font no control
    // here shows.
    edit_->setFrame(true);
    edit_->setMaxLength(kNoLimit);
    SetInner(edit_);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { InnerTextChanged(t); }); });
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

void TEdit::SetMaxLength(int v)
{
    if (!Change(maxLength_, std::max(0, v)))
        return;
    edit_->setMaxLength(maxLength_ > 0 ? maxLength_ : kNoLimit);
}

void TEdit::SetReadOnly(bool v)
{
    if (!Change(readOnly_, v))
        return;
    edit_->setReadOnly(v);
}

void TEdit::TextChanged()
{
    // Code wrote a new text: the line edit follows and its change signal runs
    // OnChange before the write returns.
    if (edit_->text() != Caption())
        edit_->setText(Caption());
}

namespace {
// The line edit keeps one undo step per character it inserts or removes and
// forgets them only when code replaces the whole text, so long use of one
// field (many long pastes) would grow that record without end. Past this many
// characters it is dropped; a paste shorter than this can always be undone.
constexpr qsizetype kUndoBound = 4096;
}  // namespace

void TEdit::BoundUndoRecord()
{
    boundQueued_ = false;
    if (undoSteps_ <= kUndoBound || Destroying())
        return;
    undoSteps_ = 0;
    const int cursor = edit_->cursorPosition();
    const int start = edit_->selectionStart();
    const int length = static_cast<int>(edit_->selectedText().size());
    const QSignalBlocker quiet(edit_);
    edit_->setText(edit_->text());  // same text; the record goes
    if (start >= 0 && length > 0) {
        if (cursor == start)
            edit_->setSelection(start + length, -length);  // the cursor stays at the front
        else
            edit_->setSelection(start, length);
    } else {
        edit_->setCursorPosition(cursor);
    }
}

void TEdit::InnerTextChanged(const QString& text)
{
    undoSteps_ += std::abs(text.size() - lastLength_) + 1;
    lastLength_ = text.size();
    if (undoSteps_ > kUndoBound && !boundQueued_) {
        // Not from inside the line edit's own change: it is still at work.
        boundQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { BoundUndoRecord(); }); }, Qt::QueuedConnection);
    }
    if (text != Caption())
        SetCaption(text);
    if (OnChange && !Destroying())
        OnChange(this);
}

void TEdit::ColorChanged()
{
    SetBaseColor(edit_, Color());
    Invalidate();
}

char32_t TEdit::FilterChar(char32_t c)
{
    if (!OnKeyPress)
        return c;
    unsigned char byte = UnicodeToCp1252(c);
    if (byte == 0)
        return 0;  // no byte of the code page: the hook could not judge it
    char key = static_cast<char>(byte);
    OnKeyPress(this, key);
    return key == 0 ? 0 : Cp1252ToUnicode(static_cast<unsigned char>(key));
}

void TEdit::TypeChar(char32_t c)
{
    char32_t out = FilterChar(c);
    if (out == 0 || readOnly_)
        return;
    if (out == 8)
        edit_->backspace();
    else
        edit_->insert(QString::fromUcs4(&out, 1));
}

namespace {
// Whether the line edit would insert a key's text as typed: a printable
// character, and also a format character (joiners, direction marks, the soft
// hyphen), a private-use character, or one beyond the first plane (a
// surrogate pair), none of which QChar counts printable. Each of them must
// meet the hook like any other typed character.
bool TypesText(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c.isPrint() || c.category() == QChar::Other_Format || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}
}  // namespace

bool TEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o != edit_ || e->type() != QEvent::KeyPress)
        return TWinControl::eventFilter(o, e);
    // A key whose handling failed is taken all the same: the line edit must
    // not insert what the key hook never judged.
    return GuardedOr(true, [this, e] { return FilterKey(*static_cast<QKeyEvent*>(e)); });
}

bool TEdit::FilterKey(const QKeyEvent& ke)
{
    // Shortcuts (clipboard chords among them) and dialog keys pass untouched.
    if (ke.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (ke.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
    case Qt::Key_Backspace:
        if (!OnKeyPress)
            return false;
        TypeChar(8);
        return true;
    default: break;
    }
    // Editing keys belong to the line edit: Delete brings the text "\x7f",
    // arrows, Home and End bring none. Only typed characters go to the hook.
    const QString text = ke.text();
    if (!TypesText(text) || !OnKeyPress)
        return false;
    for (char32_t c : text.toUcs4())
        TypeChar(c);
    return true;
}

bool TEdit::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    if (event == QLatin1String("OnChange")) {
        OnChange = FindNotify(handlers, handler);
        return true;
    }
    if (event == QLatin1String("OnKeyPress")) {
        OnKeyPress = FindKeyPress(handlers, handler);
        return true;
    }
    return TWinControl::BindEvent(event, handlers, handler);
}
