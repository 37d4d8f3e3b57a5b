// The base of the scrolling text boxes (memo and rich-text box): one Qt text
// widget fills the control, with the platform's read-only, scroll-bar and
// word-wrap settings and the window colour behind the text.
#pragma once

#include "WinControl.h"

class QAbstractScrollArea;

class TTextArea : public TWinControl {
    Q_OBJECT
    // The subclasses publish ReadOnly, ScrollBars and WordWrap themselves, so
    // that their own properties keep their place in the stored layout's write
    // order (a memo's Lines come first).

public:
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    Tk::TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(Tk::TScrollStyle s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

protected:
    // area becomes the inner widget; it starts editable, wrapping at its
    // width (both Qt text widgets start so) and without scroll bars.
    TTextArea(TComponent* owner, QAbstractScrollArea* area);

    // The two settings Qt's text widgets each declare for themselves.
    virtual void ApplyReadOnly(bool readOnly) = 0;
    virtual void ApplyWordWrap(bool wrap) = 0;

    void ColorChanged() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QAbstractScrollArea* area_;
    bool readOnly_ = false;
    Tk::TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
};
