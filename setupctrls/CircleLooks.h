// The three looks of a highlight circle: its kind's tint and strengths, what
// the board shows beneath it, and the ring-and-inside blend over that.
#pragma once

#include "Canvas.h"
#include "EllipseShade.h"
#include "SetupTypes.h"

#include <array>
#include <optional>

class TGraphic;

// A kind's tint and how strongly the resting, glowing and medium looks show it.
struct TCircleShade {
    TColor color;
    float normal, glow, medium;
};
TCircleShade CircleShade(Setup::THighlightType type);

// Blends colour into the ellipse inscribed in the image, with a ring that
// peaks at radius 0.875; glow gives the ring a white core.
void ShadeEllipse(TBitmap& image, TColor color, float strength, bool glow);

// What a board shows in the rectangle circle (board pixels): the photograph,
// drawn scaled into pictureRect, where it reaches, else the background colour.
// photo may be none or empty.
TBitmap PixelsBeneath(const TRect& circle, TColor background, const TGraphic* photo, const TRect& pictureRect);

// The resting, medium and glowing looks of one circle, blended over the
// pixels beneath it as they were when the looks were made. Each look is
// shaded the first time it is asked for, and then kept: at start-up every
// circle shows only its resting look, and many never show another.
class TCircleLooks {
public:
    // Starts the looks afresh over beneath, with the tint and strengths of
    // shade as they are now; a later change of the circle's kind does not
    // reach looks made before it.
    void Make(const TBitmap& beneath, const TCircleShade& shade);

    // Empty until Make.
    const TBitmap& Normal() const { return Look(kNormal); }
    const TBitmap& Medium() const { return Look(kMedium); }
    const TBitmap& Glow() const { return Look(kGlow); }

private:
    enum TWhich { kNormal, kMedium, kGlow };
    struct TLazyLook {
        TBitmap image;
        bool pending = false;
    };
    // The look, shaded now if it has not been yet. Const, since asking for a
    // look changes nothing anyone sees: the look was fixed by Make.
    const TBitmap& Look(TWhich which) const;

    TCircleShade shade_{};
    // What the looks still to be shaded start from; let go of once every
    // look is shaded.
    mutable TBitmap beneath_;
    mutable std::optional<TRingWeights> weights_;
    mutable std::array<TLazyLook, 3> looks_;
};
