// A drawing surface with the platform's shape rules: every box is (left, top,
// right, bottom) with right and bottom exclusive, the pen is one pixel wide and
// drawn inside the box, nothing is antialiased. Shapes are rasterised here, not
// by QPainter, so the pixels a box covers are the same on every platform.
#pragma once

#include "Types.h"

#include <QImage>

class QPainter;
class TBitmap;
class TGraphic;

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TCanvas {
public:
    // Draws into an image (an off-screen bitmap) ...
    explicit TCanvas(QImage* image);
    // ... or onto a control while it paints.
    explicit TCanvas(QPainter* painter);

    TPen Pen;
    TBrush Brush;

    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void FillRect(const TRect& r);  // brush only, no outline

    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TGraphic& graphic);
    void DrawImage(const TRect& dest, const QImage& image);
    // Text in the font's colour inside a box; flags are Qt alignment flags.
    void TextRect(const TRect& box, const String& text, const struct TFont& font, int flags);

private:
    template <typename Inside>
    void FillShape(int left, int top, int right, int bottom, Inside inside);
    void Span(int x0, int x1, int y, TColor color);

    QImage* image_ = nullptr;
    QPainter* painter_ = nullptr;
};

// A 32-bit off-screen picture, blue, green, red and an unused byte per pixel.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    // A new size starts black; the same size keeps the picture.
    void SetSize(int width, int height);

    TCanvas& Canvas() { return canvas_; }
    uint8_t* ScanLine(int y) { return image_.scanLine(y); }
    const uint8_t* ScanLine(int y) const { return image_.constScanLine(y); }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    TBitmap(const TBitmap& other) : image_(other.image_.copy()) {}
    TBitmap& operator=(const TBitmap& other)
    {
        image_ = other.image_.copy();
        return *this;
    }

private:
    QImage image_;
    TCanvas canvas_{&image_};
};
