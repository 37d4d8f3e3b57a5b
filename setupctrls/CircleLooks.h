// The three looks of a highlight circle: its kind's tint and strengths, what
// the board shows beneath it, and the ring-and-inside blend over that.
#pragma once

#include "Canvas.h"
#include "SetupTypes.h"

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
