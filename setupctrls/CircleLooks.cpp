#include "CircleLooks.h"

#include "EllipseShade.h"
#include "Picture.h"

#include <vector>

TCircleShade CircleShade(THighlightType type)
{
    switch (type) {
    case htOptions: return {0x00FF0000, 0.25f, 1.0f, 0.5f};
    case htCalibration: return {0x000000FF, 0.5f, 1.0f, 0.75f};
    case htSettings:
    default: return {0x0000FFFF, 0.5f, 1.0f, 0.75f};
    }
}

void ShadeEllipse(TBitmap& image, TColor color, float strength, bool glow)
{
    // A circle narrower or lower than two pixels has no inside to shade.
    if (image.Width() < 2 || image.Height() < 2)
        return;
    const TLook look = {&image, strength, glow};
    ShadeLooks(&look, 1, RingWeights(image.Width(), image.Height()), color);
}

TBitmap PixelsBeneath(const TRect& circle, TColor background, const TGraphic* photo, const TRect& pictureRect)
{
    const int w = circle.Width(), h = circle.Height();
    TBitmap under(w, h);
    under.Canvas().Brush.Color = background;
    under.Canvas().FillRect({0, 0, w, h});
    if (!photo || photo->Empty())
        return under;
    const TRect& pr = pictureRect;
    const int srcW = photo->Width(), srcH = photo->Height();
    // The photograph's column for each column of the circle, -1 off it.
    std::vector<int> column(static_cast<size_t>(w), -1);
    for (int x = 0; x < w; ++x)
        if (int bx = circle.Left + x; bx >= pr.Left && bx < pr.Right)
            column[x] = static_cast<int>((static_cast<int64_t>(bx - pr.Left) * srcW) / pr.Width());
    for (int y = 0; y < h; ++y) {
        const int by = circle.Top + y;
        if (by < pr.Top || by >= pr.Bottom)
            continue;
        const int sy = static_cast<int>((static_cast<int64_t>(by - pr.Top) * srcH) / pr.Height());
        auto* out = reinterpret_cast<uint32_t*>(under.ScanLine(y));
        auto* in = reinterpret_cast<const uint32_t*>(photo->ScanLine(sy));
        for (int x = 0; x < w; ++x)
            if (column[x] >= 0)
                out[x] = in[column[x]] | 0xFF000000u;
    }
    return under;
}
