// What the two-pin and three-pin jumper drawings share: their colours, the
// way the picture is turned, the frame and the painting sequence. The picture
// is always drawn lying horizontally and then turned, so a jumper drawn
// standing up is pixel for pixel the same header as one lying down.
#pragma once

#include "Canvas.h"
#include "Control.h"
#include "SetupTypes.h"

class TJumperBase : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TColor BaseColor READ BaseColor WRITE SetBaseColor)
    Q_PROPERTY(TColor PinColor READ PinColor WRITE SetPinColor)
    Q_PROPERTY(TColor JumperColor READ JumperColor WRITE SetJumperColor)
    Q_PROPERTY(Setup::TOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(Tk::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    explicit TJumperBase(TComponent* owner);

    TColor BaseColor() const { return baseColor_; }
    void SetBaseColor(TColor c);
    TColor PinColor() const { return pinColor_; }
    void SetPinColor(TColor c);
    TColor JumperColor() const { return jumperColor_; }
    void SetJumperColor(TColor c);
    Setup::TOrientationType Orientation() const { return orientation_; }
    // Turning to the other axis exchanges Width and Height, but only at the
    // next paint: a layout states the size it wants for the final orientation,
    // and the orientation arrives after the size.
    void SetOrientation(Setup::TOrientationType o);
    Tk::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Tk::TBorderStyle s);

    // Readers hear the name with the state in words: "A9, open", "span, left
    // pair"; flat review reads the same.
    bool AccessStateInName() const override { return true; }

    const TBitmap& OutputBitmap() const { return outputBitmap_; }
    const TBitmap& WorkBitmap() const { return workBitmap_; }
    bool SizeSwapPending() const { return sizeSwapPending_; }
    bool PaintedOnce() const { return paintedOnce_; }

protected:
    // Draws the jumper lying horizontally into a w x h picture whose
    // background is already filled.
    virtual void DrawJumper(TCanvas& c, int w, int h) = 0;
    // The shunt moved (or the drawing turned): tell screen readers and repaint.
    void StateChanged();
    void Paint() override;
    void AfterPaint() override;

private:
    // Draws the whole picture, turned, into OutputBitmap.
    void DrawPicture();
    // The jumper has been drawn: a pending exchange of Width and Height is
    // carried out now.
    void CompletePaint();
    TColor BackgroundColor() const;
    void TurnPicture(int w, int h);

    Setup::TOrientationType orientation_ = otUp;
    TBitmap outputBitmap_;
    TBitmap workBitmap_;
    bool sizeSwapPending_ = false;
    bool paintedOnce_ = false;
    // The axis of the last completed paint. The size is exchanged only when
    // the axis really differs from it, so turning to the other axis and back
    // before a paint leaves the size alone.
    bool paintedVertical_ = false;
    TColor baseColor_ = clGray;
    TColor jumperColor_ = clMaroon;
    TColor pinColor_ = clYellow;
    Tk::TBorderStyle borderStyle_ = bsSingle;
};
