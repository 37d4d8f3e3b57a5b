// A rich-text box: formatted text, loaded from RTF, in a scrolling area.
#pragma once

#include "TextArea.h"

class QTextEdit;

class TRichEdit : public TTextArea {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(Tk::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    explicit TRichEdit(TComponent* owner);

    // Replaces the content with the document's text and formatting. Broken
    // RTF is no error: the box shows whatever could be read.
    void LoadRtf(const QByteArray& rtf);
    // The text without its formatting; paragraphs end with '\n'.
    // Delivers to the hidden box the resize its first showing would deliver,
    // so its text is laid out (and the fonts loaded) now, at the box's
    // size, and not when it is shown. Nothing changes on screen; a box
    // resized later lays its text out again, as it would anyway.
    void LayOutAhead();

protected:
    void ApplyReadOnly(bool readOnly) override;
    void ApplyWordWrap(bool wrap) override;

private:
    TRichEdit(TComponent* owner, QTextEdit* edit);

    QTextEdit* edit_;
};
