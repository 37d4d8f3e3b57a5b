#pragma once
// The two ways the circle shading is computed, each on its own: the plain
// one, and the vector one that RingWeights and ShadeLook take where the
// processor has AVX2. For the tests, which hold each way to the rule whatever
// processor they run on picks.
#include "EllipseShade.h"

struct TShadePath {
    TRingWeights (*Weights)(int width, int height);
    void (*Shade)(const TLook& look, const TRingWeights& weights, TColor color);
};

const TShadePath& PlainShadePath();
// Null where the processor (or the compiler) has no AVX2.
const TShadePath* VectorShadePath();
