// A label: text in a box, aligned both ways, optionally sized to its text.
#pragma once

#include "Control.h"

class QLabel;

// A caption as labels, buttons and menus show it: '&' marks the next letter
// as the shortcut and disappears, "&&" shows one ampersand.
String ShownCaption(const String& caption);

class TLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(Tk::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(Tk::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TLabel(TComponent* owner);

    Tk::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(Tk::TAlignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    Tk::TTextLayout Layout() const { return layout_; }
    void SetLayout(Tk::TTextLayout l);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

    // The text as shown: '&' marks a shortcut letter, "&&" shows one ampersand.
    String DisplayText() const;
    void Loaded() override;

protected:
    void TextChanged() override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    void Refresh();
    void AdjustSize();

    QLabel* label_;
    Tk::TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    Tk::TTextLayout layout_ = tlTop;
    bool wordWrap_ = false;
    bool transparent_ = true;
    // Read from a layout, the label takes its look once, when the layout is
    // done, not again for every stored property (Loaded).
    bool refreshPending_ = false;
};
