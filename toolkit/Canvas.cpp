/*
 * Draws shapes, images and text either straight into the pixels of a QImage or through a QPainter,
 * depending on which one the canvas was constructed with. A shape supplies only a test for whether
 * a pixel belongs to it; FillShape turns that test into a mask, picks pen or brush for each pixel
 * and sends runs of one colour to Span, which writes to the target. Images and text go through
 * QPainter in both cases, with a temporary one opened on the image when needed. The bitmap code
 * keeps its pixels as 32-bit words, the layout Span also writes.
 */
#include "Canvas.h"

#include "Colors.h"
#include "Font.h"
#include "Picture.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace {
// Pixel (x, y) belongs to an ellipse when its centre lies inside it.
bool InEllipse(double px, double py, double cx, double cy, double rx, double ry)
{
    // An empty radius holds no pixel, and leaving here keeps the divisions below from dividing by
    // zero.
    if (rx <= 0 || ry <= 0)
        return false;
    double dx = (px - cx) / rx, dy = (py - cy) / ry;
    // A centre exactly on the curve counts as inside.
    return dx * dx + dy * dy <= 1.0;
}
}  // namespace

TCanvas::TCanvas(QImage* image) : image_(image) {}
TCanvas::TCanvas(QPainter* painter) : painter_(painter) {}

// Covers x0 up to x1 (exclusive) on row y. Image rows are raw memory, so this branch clips for
// itself; a run wholly outside leaves x0 at or past x1 and the loop writes nothing.
void TCanvas::Span(int x0, int x1, int y, TColor color)
{
    if (x1 <= x0)
        return;
    if (image_) {
        if (y < 0 || y >= image_->height())
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, image_->width());
        uint32_t px = ColorToPixel(ColorToRGB(color));
        auto* line = reinterpret_cast<uint32_t*>(image_->scanLine(y));
        for (int x = x0; x < x1; ++x)
            line[x] = px;
    } else if (painter_) {
        painter_->fillRect(QRect(x0, y, x1 - x0, 1), ToQColor(color));
    }
}

// Fills the shape with the brush and outlines it with the pen: the outline is
// every pixel of the shape that has a 4-neighbour outside it. Membership is
// worked out once per pixel (with a one-pixel margin for the neighbours) and
// colours once per shape, since jumpers repaint whole pictures this way.
template <typename Inside>
void TCanvas::FillShape(int left, int top, int right, int bottom, Inside inside)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const bool pen = Pen.Style != psClear;
    const bool brush = Brush.Style != bsClear;
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0 || (!pen && !brush))
        return;
    // One spare column on each side and one spare row above and below stay 0, so the neighbour
    // lookups need no bounds checks and pixels on the box's border count as edge.
    const int stride = w + 2;
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * (h + 2), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<size_t>(y + 1) * stride + x + 1] = inside(left + x, top + y) ? 1 : 0;
    const TColor penColor = ColorToRGB(Pen.Color), brushColor = ColorToRGB(Brush.Color);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y + 1) * stride + 1;
        int runStart = -1;
        TColor runColor = 0;
        // Goes one step past the last pixel: at x == w nothing is drawn, which flushes a run still
        // open at the right end.
        for (int x = 0; x <= w; ++x) {
            bool draw = false;
            TColor color = 0;
            if (x < w && row[x]) {
                const bool edge = !row[x - 1] || !row[x + 1] || !row[x - stride] || !row[x + stride];
                if (edge && pen) {
                    draw = true;
                    color = penColor;
                } else if (brush) {
                    draw = true;
                    color = brushColor;
                }
            }
            // Neighbouring pixels of one colour share a Span. The middle row of a 3 by 3 rectangle
            // gives pen 0 to 1, brush 1 to 2 and pen 2 to 3; with equal colours it is a single run
            // 0 to 3.
            if (draw && runStart >= 0 && color == runColor)
                continue;
            if (runStart >= 0)
                Span(left + runStart, left + x, top + y, runColor);
            runStart = draw ? x : -1;
            runColor = color;
        }
    }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    FillShape(left, top, right, bottom, [=](int x, int y) { return x >= left && x < right && y >= top && y < bottom; });
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    // Corners are capped at the shape's own size, so the radii never pass half of it.
    double rx = std::min(cornerWidth, right - left) / 2.0;
    double ry = std::min(cornerHeight, bottom - top) / 2.0;
    FillShape(left, top, right, bottom, [=](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        double px = x + 0.5, py = y + 0.5;
        // Moves the pixel's centre to the nearest corner ellipse's centre. With left 0, top 0 and
        // both radii 2, pixel (0, 0) has its centre 1.5 away on each axis, giving 0.5625 + 0.5625
        // = 1.125, outside; pixel (1, 0) gives 0.625, inside.
        double cx = px < left + rx ? left + rx : (px > right - rx ? right - rx : px);
        double cy = py < top + ry ? top + ry : (py > bottom - ry ? bottom - ry : py);
        if (cx == px || cy == py)
            return true;  // not in a corner square
        return InEllipse(px, py, cx, cy, rx, ry);
    });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    FillShape(left, top, right, bottom, [=](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        return InEllipse(x + 0.5, y + 0.5, cx, cy, rx, ry);
    });
}

// Uses the brush's colour alone; its style and the pen play no part. Right and bottom are
// exclusive.
void TCanvas::FillRect(const TRect& r)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        Span(r.Left, r.Right, y, Brush.Color);
}

// Scales the image to dest when the sizes differ.
void TCanvas::DrawImage(const TRect& dest, const QImage& image)
{
    QRect target(dest.Left, dest.Top, dest.Width(), dest.Height());
    if (painter_) {
        painter_->drawImage(target, image);
    } else if (image_) {
        QPainter p(image_);
        p.drawImage(target, image);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    DrawImage(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap.Image());
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic& graphic)
{
    if (!graphic.Image().isNull())
        DrawImage(dest, graphic.Image());
}

// The same size keeps the pixels; any other size discards them and starts opaque black. A zero or
// negative side leaves a null image.
void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height() && !image_.isNull())
        return;
    if (width == 0 || height == 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(0xFF000000u);
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clNone;
    // constScanLine reads without detaching an image that shares its pixels, where scanLine would
    // copy them first.
    return PixelToColor(reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    reinterpret_cast<uint32_t*>(image_.scanLine(y))[x] = ColorToPixel(ColorToRGB(color));
}

// The flags are those of QPainter::drawText. A painter handed to the canvas keeps this font and
// pen afterwards.
void TCanvas::TextRect(const TRect& box, const String& text, const TFont& font, int flags)
{
    auto draw = [&](QPainter& p) {
        p.setFont(font.ToQFont());
        p.setPen(ToQColor(font.Color));
        p.drawText(QRect(box.Left, box.Top, box.Width(), box.Height()), flags, text);
    };
    if (painter_) {
        draw(*painter_);
    } else if (image_) {
        QPainter p(image_);
        draw(p);
    }
}
