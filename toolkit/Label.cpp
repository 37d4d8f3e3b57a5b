/*
 * Shows a caption through an inner QLabel. A changed property, text, font or colour ends in
 * Refresh, which writes the whole look to the inner label again and then fits the control to its
 * text; only SetAutoSize goes straight to AdjustSize. While a layout is being read these steps
 * hold back, and Loaded makes up for them at the end.
 */
#include "Label.h"

#include "Colors.h"

#include <QFontMetrics>
#include <QLabel>

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner), label_(new QLabel(this))
{
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setContentsMargins(0, 0, 0, 0);
    label_->setMargin(0);
    label_->setIndent(0);
    // The layout reader marks a component as loading only after making it, so here the owner has
    // to be asked. Set before the calls below, the flag makes the closing Refresh wait too.
    refreshPending_ = owner && owner->Loading();
    SetInner(label_);
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
    Refresh();
}

String TLabel::DisplayText() const { return ShownCaption(Caption()); }

String ShownCaption(const String& c)
{
    String out;
    for (int i = 0; i < c.size(); ++i) {
        if (c[i] == QLatin1Char('&')) {
            // "A&&B" gives "A&B": the second '&' is skipped so that it does not count as a marker.
            // A lone '&' at the end is dropped.
            if (i + 1 < c.size() && c[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += c[i];
    }
    return out;
}

void TLabel::Refresh()
{
    // While the layout that made it is still being read, the look waits for
    // Loaded; a label made in code meanwhile takes it at its next change.
    if (Loading() || (refreshPending_ && Owner() && Owner()->Loading())) {
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    Qt::Alignment a = alignment_ == taCenter         ? Qt::AlignHCenter
                      : alignment_ == taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    a |= layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    label_->setAlignment(a);
    label_->setWordWrap(wordWrap_);
    label_->setText(DisplayText());
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, ToQColor(Font().Color));
    pal.setColor(QPalette::Window, ToQColor(Color()));
    label_->setPalette(pal);
    label_->setAutoFillBackground(!transparent_);
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize()
{
    if (!autoSize_ || Loading())
        return;
    QFontMetrics fm(Font().ToQFont());
    // Without word wrap the box is too wide to limit the text; with it the present width is kept
    // and only the height follows. An empty text is measured as a space.
    QRect need = fm.boundingRect(QRect(0, 0, wordWrap_ ? Width() : 100000, 100000), wordWrap_ ? Qt::TextWordWrap : 0,
                                 DisplayText().isEmpty() ? QStringLiteral(" ") : DisplayText());
    int h = std::max(need.height(), fm.height());
    if (Align() == alTop || Align() == alBottom || wordWrap_)
        SetHeight(h);
    else if (Align() == alNone)
        SetBounds(Left(), Top(), need.width(), h);
}

void TLabel::SetAlignment(Tk::TAlignment a)
{
    if (!Change(alignment_, a))
        return;
    Refresh();
}

void TLabel::SetAutoSize(bool v)
{
    if (!Change(autoSize_, v))
        return;
    AdjustSize();
}

void TLabel::SetLayout(Tk::TTextLayout l)
{
    if (!Change(layout_, l))
        return;
    Refresh();
}

void TLabel::SetWordWrap(bool v)
{
    if (!Change(wordWrap_, v))
        return;
    Refresh();
}

void TLabel::SetTransparent(bool v)
{
    if (!Change(transparent_, v))
        return;
    Refresh();
}

void TLabel::TextChanged() { Refresh(); }
void TLabel::FontChanged() { Refresh(); }
void TLabel::ColorChanged() { Refresh(); }

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    if (!refreshPending_) {
        AdjustSize();
        return;
    }
    // Cleared first: the owner may still be loading at this point, and Refresh would then put
    // itself off once more.
    refreshPending_ = false;
    Refresh();
}
