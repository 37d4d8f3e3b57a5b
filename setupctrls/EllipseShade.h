#pragma once
// The tint of a highlight circle: a ring blended into the photograph under it.
// Every value of the blend is a single-precision float rounded once from the
// exact result of the operations that form it, and the channel sums are formed
// in double, so the result is the same bit for bit on every machine; the
// vector path and the plain path agree exactly.
#include "Canvas.h"

#include <vector>

// The blend weight of every pixel of a W by H circle, row by row, and -1
// outside the ellipse. It depends only on the size, so the looks of a circle
// share one map. Each row also records where its inside begins and ends.
struct TRingWeights {
    int Width = 0, Height = 0;
    std::vector<float> Weight;
    std::vector<int> First, Last;  // per row: inside columns are [First, Last)
};

TRingWeights RingWeights(int width, int height);

// One look of a circle: the image to shade and how strongly.
struct TLook {
    TBitmap* Image;
    float Strength;
    bool Glow;
};

// Shades one look of a circle in place, over the pixels its image holds. The
// weights are made for the image's size.
void ShadeLook(const TLook& look, const TRingWeights& weights, TColor color);
