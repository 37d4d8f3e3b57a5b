#include "JumperBase.h"

#include "RadioPanel.h"

#include <algorithm>

// A jumper takes the focus from the keyboard, after the inputs of its panel,
// and Space clicks it.
TJumperBase::TJumperBase(TComponent* owner) : TGraphicControl(owner) { SetKeyboardFocusable(true); }

void TJumperBase::SetBaseColor(TColor c)
{
    if (!Change(baseColor_, c))
        return;
    Invalidate();
}

void TJumperBase::SetPinColor(TColor c)
{
    if (!Change(pinColor_, c))
        return;
    Invalidate();
}

void TJumperBase::SetJumperColor(TColor c)
{
    if (!Change(jumperColor_, c))
        return;
    Invalidate();
}

void TJumperBase::SetOrientation(Setup::TOrientationType o)
{
    const bool turnsAxis = IsVertical(o) != IsVertical(orientation_);
    if (!Change(orientation_, o))
        return;
    if (turnsAxis)
        sizeSwapPending_ = true;
    AccessStateChanged();  // a three-pin jumper's pair is named as it shows on screen
    Invalidate();
}

void TJumperBase::SetBorderStyle(Tk::TBorderStyle s)
{
    if (!Change(borderStyle_, s))
        return;
    Invalidate();
}

// On a feature's panel the jumper blends into the panel; anywhere else it sits
// on the usual face colour. A class derived from the panel is some other
// container and does not count.
TColor TJumperBase::BackgroundColor() const
{
    if (auto* panel = ExactClass<TRadioPanel>(Parent()))
        return panel->Color();
    return clBtnFace;
}

void TJumperBase::DrawPicture()
{
    const bool vertical = IsVertical(orientation_);
    // The picture always lies horizontally: a standing jumper is drawn across
    // its height.
    const int w = vertical ? Height() : Width();
    const int h = vertical ? Width() : Height();
    workBitmap_.SetSize(w, h);

    if (!workBitmap_.Empty()) {
        TCanvas& c = workBitmap_.Canvas();
        const TPen savedPen = c.Pen;
        const TBrush savedBrush = c.Brush;
        const TColor background = BackgroundColor();
        c.Pen = {background, psSolid};
        c.Brush = {background, bsSolid};
        c.Rectangle(0, 0, w, h);
        DrawJumper(c, w, h);
        c.Pen = savedPen;
        c.Brush = savedBrush;
    }
    TurnPicture(w, h);
}

void TJumperBase::CompletePaint()
{
    const bool vertical = IsVertical(orientation_);
    if (sizeSwapPending_) {
        sizeSwapPending_ = false;
        if (paintedOnce_ && vertical != paintedVertical_) {
            const int oldWidth = Width();
            const int oldHeight = Height();
            SetWidth(oldHeight);
            SetHeight(oldWidth);
        }
    }
    paintedVertical_ = vertical;
    paintedOnce_ = true;
}

// Turns the w x h work picture into the output picture as the orientation
// asks: otUp as drawn, otDown half a turn, otLeft with the drawing's left end
// at the bottom, otRight with it at the top.
void TJumperBase::TurnPicture(int w, int h)
{
    const bool vertical = IsVertical(orientation_);
    outputBitmap_.SetSize(vertical ? h : w, vertical ? w : h);
    if (workBitmap_.Empty())
        return;
    TBitmap& out = outputBitmap_;
    const TBitmap& in = workBitmap_;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(in.ScanLine(y));
        switch (orientation_) {
        case otUp: {
            auto* dst = reinterpret_cast<uint32_t*>(out.ScanLine(y));
            std::copy(src, src + w, dst);
            break;
        }
        case otDown: {
            auto* dst = reinterpret_cast<uint32_t*>(out.ScanLine(h - 1 - y));
            for (int x = 0; x < w; ++x)
                dst[w - 1 - x] = src[x];
            break;
        }
        case otLeft:
            // (x, y) -> (y, w-1-x)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(out.ScanLine(w - 1 - x))[y] = src[x];
            break;
        case otRight:
            // (x, y) -> (h-1-y, x)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(out.ScanLine(x))[h - 1 - y] = src[x];
            break;
        }
    }
}

void TJumperBase::Paint()
{
    DrawPicture();
    Canvas()->Draw(0, 0, outputBitmap_);
}

void TJumperBase::AfterPaint() { CompletePaint(); }

void TJumperBase::StateChanged()
{
    AccessStateChanged();
    Invalidate();
}
