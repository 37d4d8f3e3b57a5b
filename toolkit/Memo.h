// A multi-line text area.
#pragma once

#include "WinControl.h"

class QPlainTextEdit;

class TMemo : public TWinControl {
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
    String MemoText() const;
    void SetMemoText(const String& text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    Tk::TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(Tk::TScrollStyle s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    QPlainTextEdit* Editor() const { return edit_; }

protected:
    void ColorChanged() override;

private:
    QPlainTextEdit* edit_;
    bool readOnly_ = false;
    Tk::TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
};
