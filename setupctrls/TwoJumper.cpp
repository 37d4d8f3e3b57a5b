#include "TwoJumper.h"

#include "RadioPanel.h"

#include <algorithm>
#include <cmath>

TTwoJumper::TTwoJumper(TComponent* owner) : TJumperBase(owner)
{
    SetBounds(Left(), Top(), 34, 18);
    AccessStateChanged();
}

String TTwoJumper::AccessDescription() const { return closed_ ? QStringLiteral("closed") : QStringLiteral("open"); }

void TTwoJumper::SetClosed(bool v)
{
    if (!Change(closed_, v))
        return;
    StateChanged();
}

void TTwoJumper::Click()
{
    SetClosed(!closed_);
    // Only a plain feature panel groups its jumpers; SelectJumper itself only
    // looks at plain two-pin jumpers.
    if (auto* panel = ExactClass<TRadioPanel>(Parent()); panel && panel->RadioEnabled())
        panel->SelectJumper(this);
    TJumperBase::Click();
}

void TTwoJumper::DrawJumper(TCanvas& c, int w, int h)
{
    const bool framed = BorderStyle() == bsSingle;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsSolid;
    if (closed_) {
        // The shunt hides the whole header.
        c.Pen.Color = framed ? clBlack : JumperColor();
        c.Brush.Color = JumperColor();
        c.Rectangle(0, 0, w, h);
    } else {
        c.Pen.Color = framed ? clBlack : BaseColor();
        c.Brush.Color = BaseColor();
        c.RoundRect(1, 1, w - 1, h - 1, h / 2, h / 2);
    }

    // Pin spacing follows the width; lrint rounds halves to even.
    const int k = static_cast<int>(std::lrint(w / 3.5));
    const int centre = k + 1;
    const int r = std::min(k / 3, static_cast<int>(std::lrint(h / 4.0)));
    const int m = h / 2;
    c.Pen.Style = psClear;
    c.Brush.Color = PinColor();
    c.Ellipse(centre - r, m - r, centre + r, m + r);
    c.Ellipse(w - centre - r, m - r, w - centre + r, m + r);
}
