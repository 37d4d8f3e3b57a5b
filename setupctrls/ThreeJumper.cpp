#include "ThreeJumper.h"

#include <algorithm>
#include <cmath>

TThreeJumper::TThreeJumper(TComponent* owner) : TJumperBase(owner)
{
    SetBounds(Left(), Top(), 43, 18);
    AccessStateChanged();
}

String ShownPairText(Setup::TJumperState state, Setup::TOrientationType orientation)
{
    if (state != jsLeft && state != jsRight)
        return QStringLiteral("open");
    // jsLeft is the left end of the drawing lying down; the turn carries it
    // to the right (half turn), the bottom (otLeft) or the top (otRight).
    const bool left = state == jsLeft;
    switch (orientation) {
    case otDown: return left ? QStringLiteral("right pair") : QStringLiteral("left pair");
    case otLeft: return left ? QStringLiteral("lower pair") : QStringLiteral("upper pair");
    case otRight: return left ? QStringLiteral("upper pair") : QStringLiteral("lower pair");
    case otUp:
    default: return left ? QStringLiteral("left pair") : QStringLiteral("right pair");
    }
}

void TThreeJumper::SetJumperState(Setup::TJumperState s)
{
    if (s == jsOpen && !allowOpen_)
        return;  // a jumper that may not stand open keeps its pair
    if (!Change(state_, s))
        return;
    StateChanged();
}

void TThreeJumper::SetAllowOpen(bool v)
{
    if (!Change(allowOpen_, v))
        return;
    if (!allowOpen_ && state_ == jsOpen)
        SetJumperState(jsLeft);
    Invalidate();
}

void TThreeJumper::Click()
{
    switch (state_) {
    case jsOpen: SetJumperState(jsLeft); break;
    case jsLeft: SetJumperState(jsRight); break;
    case jsRight: SetJumperState(allowOpen_ ? jsOpen : jsLeft); break;
    }
    TJumperBase::Click();
}

void TThreeJumper::DrawJumper(TCanvas& c, int w, int h)
{
    // Pins sit inside a one-pixel margin at both ends; lrint rounds halves to
    // even.
    const int k = static_cast<int>(std::lrint((w - 2) / 4.5));
    const int outer = k + 1;
    const int r = std::min(k / 3, static_cast<int>(std::lrint((h - 2) / 4.0)));
    const int m = h / 2;
    const int g = w / 2;
    // A shunt ends halfway between the middle pin and the outer one it leaves free.
    const int t = g - outer + 2;

    c.Pen.Style = psSolid;
    c.Brush.Style = bsSolid;
    c.Pen.Color = BorderStyle() == bsSingle ? clBlack : BaseColor();
    c.Brush.Color = BaseColor();
    c.RoundRect(1, 1, w - 1, h - 1, h / 2, h / 2);

    // The shunt is always outlined, so it stands out against the body even
    // without a frame.
    c.Pen.Color = clBlack;
    c.Brush.Color = JumperColor();
    if (state_ == jsLeft)
        c.Rectangle(0, 0, g + t / 2, h);
    else if (state_ == jsRight)
        c.Rectangle(g - t / 2, 0, w, h);

    c.Pen.Style = psClear;
    c.Brush.Color = PinColor();
    for (int x : {outer, g, w - outer})
        c.Ellipse(x - r, m - r, x + r, m + r);
}
