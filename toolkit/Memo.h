// A multi-line text area.
#pragma once

#include "TextArea.h"

// Offers one Qt plain text edit both as a list of lines and as a whole text, and passes the base's
// read-only and word-wrap settings on to it.
class QPlainTextEdit;

class TMemo : public TTextArea {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(Tk::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    explicit TMemo(TComponent* owner);

    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void AddLine(const String& line);
    void Clear() { SetLines({}); }
    // The whole text; CR LF and lone LF both break lines.
    void SetMemoText(const String& text);

protected:
    void ApplyReadOnly(bool readOnly) override;
    void ApplyWordWrap(bool wrap) override;

private:
    // Takes the edit as a parameter so that the same object reaches both the base and edit_.
    TMemo(TComponent* owner, QPlainTextEdit* edit);

    QPlainTextEdit* edit_;
};
