// A single-line edit. OnChange runs after every change of the text (typing,
// pasting, code) and not when code writes the text it already has. OnKeyPress
// sees, as one Windows-1252 byte, each character the line edit would insert
// or show by any way but a paste, before it reaches the text, and may replace
// or discard it (code 0): keys typed with or without modifiers that no
// shortcut takes, dead-key and compose sequences and input-method commits
// (each character once), and input-method pre-edit text (shown only as far
// as the hook lets it through, and judged again at each change of it).
// Pasted text bypasses it, and editing keys (Delete, Backspace without a
// hook, arrows, Home, End) and the clipboard and undo chords keep their
// ordinary meaning.
#pragma once

#include "WinControl.h"

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class TEdit : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TEdit(TComponent* owner);

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);

    // Types one character as the keyboard would, through OnKeyPress.
    void TypeChar(char32_t c);

    // A reader's insertion is typing on the user's behalf: each character
    // meets OnKeyPress, at the offset asked for. A reader's replacement of a
    // stretch (its whole text included) is a paste: unfiltered, judged by
    // OnChange like any other text.
    bool AccessInsertText(int offset, const String& text) override;
    bool AccessReplaceText(int start, int end, const String& text) override;

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;

protected:
    void TextChanged() override;
    void ColorChanged() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InnerTextChanged(const QString& text);
    // Runs the key hook on c; returns the character to insert, 0 for none.
    char32_t FilterChar(char32_t c);
    // A key press on its way to the line edit: true when the edit took it
    // (typed it through the key hook), false to let the line edit have it.
    bool FilterKey(const QKeyEvent& key);
    // An input method's text on its way to the line edit: passes the line
    // edit the commit and pre-edit as the key hook lets them through.
    bool FilterInputMethod(QInputMethodEvent& ime);

    // Drops the line edit's undo record once it has grown past its bound.
    void BoundUndoRecord();

    QLineEdit* edit_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    qsizetype lastLength_ = 0;
    qsizetype undoSteps_ = 0;  // characters inserted or removed since the record was last dropped
    bool boundQueued_ = false;
    bool forwardingInput_ = false;  // the filtered input-method event is on its way
};
