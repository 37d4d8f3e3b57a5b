// A single-line edit. OnChange runs after every change of the text (typing,
// pasting, code) and not when code writes the text it already has. OnKeyPress
// sees each typed character, as one Windows-1252 byte, before it reaches the
// text, and may replace or discard it (code 0); pasted text bypasses it, and
// editing keys (Delete, Backspace without a hook, arrows, Home, End) and the
// clipboard and undo chords keep their ordinary meaning.
#pragma once

#include "WinControl.h"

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

    // Drops the line edit's undo record once it has grown past its bound.
    void BoundUndoRecord();

    QLineEdit* edit_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    qsizetype lastLength_ = 0;
    qsizetype undoSteps_ = 0;  // characters inserted or removed since the record was last dropped
    bool boundQueued_ = false;
};
