#include "Edit.h"
#include "WidgetStyle.h"

#include "Codepage.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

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

bool TEdit::AccessInsertText(int offset, const String& text)
{
    if (readOnly_)
        return true;
    // At the offset, whatever was selected: an insertion replaces nothing.
    edit_->deselect();
    edit_->setCursorPosition(std::clamp(offset, 0, static_cast<int>(edit_->text().size())));
    for (char32_t c : text.toUcs4()) {
        // What the hook makes of it, as typed; a backspace inserts nothing,
        // as in an input method's text: an insertion never removes text.
        const char32_t out = FilterChar(c);
        if (out != 0 && out != 8)
            edit_->insert(QString::fromUcs4(&out, 1));
    }
    return true;
}

bool TEdit::AccessReplaceText(int start, int end, const String& text)
{
    if (readOnly_)
        return true;
    const int length = static_cast<int>(edit_->text().size());
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, start, length);  // -1 is the end of the text
    // As a paste over that stretch: one change of the text, undone as one.
    if (end > start) {
        edit_->setSelection(start, end - start);
    } else {
        edit_->deselect();
        edit_->setCursorPosition(start);
    }
    edit_->insert(text);
    return true;
}

namespace {
// The key sequences the line edit acts on before it would insert a key's
// text: moving, selecting, deleting, the clipboard, undo. They keep their
// meaning whatever the hook.
constexpr QKeySequence::StandardKey kEditingCommands[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::MoveToNextChar,
    QKeySequence::SelectNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::Delete,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteCompleteLine,
};

bool IsEditingCommand(const QKeyEvent& ke)
{
    return std::any_of(std::begin(kEditingCommands), std::end(kEditingCommands),
                       [&ke](QKeySequence::StandardKey k) { return ke.matches(k); });
}

// Whether the line edit inserts the text of a key that is no editing
// command. A format character (joiners, direction marks, the soft hyphen)
// always; otherwise not under Control alone or Control and Shift (a chord),
// and then a printable character, a private-use character, or one beyond the
// first plane (a surrogate pair). Alt, Meta, AltGr and the keypad make no
// chord: a key with them that no shortcut took inserts its text like any
// other, so it must meet the hook like any other.
bool InsertsText(const QKeyEvent& ke)
{
    const QString text = ke.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    if (ke.modifiers() == Qt::ControlModifier || ke.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}
}  // namespace

bool TEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o != edit_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::InputMethod))
        return TWinControl::eventFilter(o, e);
    // An event whose handling failed is taken all the same: the line edit
    // must not insert what the key hook never judged.
    if (e->type() == QEvent::InputMethod)
        return GuardedOr(true, [this, e] { return FilterInputMethod(*static_cast<QInputMethodEvent*>(e)); });
    return GuardedOr(true, [this, e] { return FilterKey(*static_cast<QKeyEvent*>(e)); });
}

bool TEdit::FilterKey(const QKeyEvent& ke)
{
    // A key reaches the line edit only when no shortcut or menu access key
    // took it. Editing commands (the clipboard chords among them) go on to
    // the line edit, and so do keys it inserts nothing for: dialog keys, and
    // Delete, which brings the text "\x7f", arrows, Home and End none.
    if (!OnKeyPress || IsEditingCommand(ke))
        return false;
    if (ke.key() == Qt::Key_Backspace) {
        if (ke.modifiers() & Qt::ControlModifier)
            return false;  // the word before the cursor: an editing command
        TypeChar(8);
        return true;
    }
    if (!InsertsText(ke))
        return false;
    for (char32_t c : ke.text().toUcs4())
        TypeChar(c);
    return true;
}

namespace {
// A pre-edit text as the key hook lets it show, and where each position of
// the original (in UTF-16 units, its end included) lies in it.
struct ShownPreedit {
    QString text;
    std::vector<int> position;

    // Positions outside the original (an input method's slip) clamp to it.
    int At(qint64 original) const
    {
        return position[static_cast<size_t>(std::clamp<qint64>(original, 0, static_cast<qint64>(position.size()) - 1))];
    }
};
}  // namespace

bool TEdit::FilterInputMethod(QInputMethodEvent& ime)
{
    // An input method (a dead key or compose sequence, IBus, fcitx) brings
    // text that the line edit would insert (the commit) or show at the
    // cursor while it is being composed (the pre-edit). Both meet the hook
    // first: the commit is inserted as its characters would be typed, one
    // by one, and the pre-edit shows only what the hook lets through, so
    // the field never shows a character it would refuse. The input method
    // sends the whole pre-edit again at each change, and the hook judges it
    // again each time. The filtered event goes on to the line edit.
    if (!OnKeyPress || forwardingInput_)
        return false;
    // What the hook lets in of one character: what it makes of it, or none.
    auto judged = [this](char32_t c) {
        const char32_t out = FilterChar(c);
        return out == 0 || out == 8 ? QString() : QString::fromUcs4(&out, 1);
    };
    QString commit;
    for (char32_t c : ime.commitString().toUcs4())
        commit += judged(c);

    const QString original = ime.preeditString();
    ShownPreedit preedit;
    preedit.position.reserve(original.size() + 1);
    for (qsizetype i = 0; i < original.size();) {
        const bool pair =
            original.at(i).isHighSurrogate() && i + 1 < original.size() && original.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(original.at(i), original.at(i + 1)) : original.at(i).unicode();
        preedit.position.insert(preedit.position.end(), pair ? 2 : 1, static_cast<int>(preedit.text.size()));
        preedit.text += judged(c);
        i += pair ? 2 : 1;
    }
    preedit.position.push_back(static_cast<int>(preedit.text.size()));

    // Attributes that point into the pre-edit follow its shown characters;
    // a selection counts in the field's text and stays.
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute& a : ime.attributes()) {
        switch (a.type) {
        case QInputMethodEvent::Cursor: attributes.append({a.type, preedit.At(a.start), a.length, a.value}); break;
        case QInputMethodEvent::TextFormat:
        case QInputMethodEvent::Language:
        case QInputMethodEvent::Ruby: {
            const int start = preedit.At(a.start);
            const int end = preedit.At(qint64{a.start} + a.length);
            if (end > start)
                attributes.append({a.type, start, end - start, a.value});
            break;
        }
        default: attributes.append(a); break;
        }
    }
    QInputMethodEvent filtered(preedit.text, attributes);
    filtered.setCommitString(commit, ime.replacementStart(), ime.replacementLength());
    const QScopedValueRollback forwarding(forwardingInput_, true);
    QCoreApplication::sendEvent(edit_, &filtered);
    ime.setAccepted(filtered.isAccepted());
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
