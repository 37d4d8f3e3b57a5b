/*
 * Prepares the images a highlight circle is drawn from. PixelsBeneath composes a background from
 * the board colour and the scaled photograph; Make takes such an image and marks the three looks
 * pending, and Look shades each one from it on first request. The looks share one weight map, and
 * both the background and the map are dropped once the last look is shaded, so shading again needs
 * another Make.
 */
#include "CircleLooks.h"

#include "EllipseShade.h"
#include "Picture.h"

#include <algorithm>
#include <vector>

TCircleShade CircleShade(THighlightType type)
{
    // Colours carry blue in the high byte, so these are blue, red and yellow. The strengths follow
    // the struct's order, normal, glow, medium, which differs from that of TWhich.
    switch (type) {
    case htOptions: return {0x00FF0000, 0.25f, 1.0f, 0.5f};
    case htCalibration: return {0x000000FF, 0.5f, 1.0f, 0.75f};
    case htSettings:
    default: return {0x0000FFFF, 0.5f, 1.0f, 0.75f};
    }
}

namespace {
// A circle narrower or lower than two pixels has no inside to shade.
bool HasInside(const TBitmap& image) { return image.Width() >= 2 && image.Height() >= 2; }
}  // namespace

void ShadeEllipse(TBitmap& image, TColor color, float strength, bool glow)
{
    if (HasInside(image))
        ShadeLook({&image, strength, glow}, RingWeights(image.Width(), image.Height()), color);
}

void TCircleLooks::Make(const TBitmap& beneath, const TCircleShade& shade)
{
    shade_ = shade;
    beneath_ = beneath;
    weights_.reset();
    for (TLazyLook& look : looks_)
        look = {TBitmap(), true};
}

const TBitmap& TCircleLooks::Look(TWhich which) const
{
    TLazyLook& look = looks_[which];
    if (!look.pending)
        return look.image;
    look.pending = false;
    // Each look starts from the unshaded background, so no tint is ever blended over another
    // look's tint.
    look.image = beneath_;
    if (HasInside(beneath_)) {
        if (!weights_)
            weights_ = RingWeights(beneath_.Width(), beneath_.Height());
        const float strength = which == kNormal ? shade_.normal : which == kMedium ? shade_.medium : shade_.glow;
        ShadeLook({&look.image, strength, which == kGlow}, *weights_, shade_.color);
    }
    if (std::none_of(looks_.begin(), looks_.end(), [](const TLazyLook& l) { return l.pending; })) {
        beneath_ = TBitmap();
        weights_.reset();
    }
    return look.image;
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
    // With a pictureRect 100 wide and a photograph 400 wide, a pixel 10 right of pr.Left reads
    // column 10 * 400 / 100 = 40. The product is formed in 64 bits so that large sizes cannot
    // overflow, and the range test rules out a zero width.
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
