// Where a control anchored to its parent's edges stands when the parent's
// client size changes. The control keeps its distance to each edge it is
// anchored to; anchored to both edges of an axis it stretches, to neither it
// keeps its centre at the same fraction of the parent. Everything is worked
// out from one reference: where the control stood, and the parent's client
// size, when the reference was last taken. Plain arithmetic, no widgets.
#pragma once

#include "Types.h"

#include <optional>

class TAnchoring {
public:
    // Takes the reference: the control's bounds now and its parent's client
    // size. Without a parent the parent size of the last reference stays.
    void TakeReference(const TRect& bounds);
    void TakeReference(const TRect& bounds, TSize parentClient);

    // Where the control goes for the parent's new client size; nothing when
    // its anchors (left and top) keep it where it stands.
    std::optional<TRect> Place(TAnchors anchors, TSize parentClient) const;

private:
    TRect bounds_{};
    TSize parent_{0, 0};
};
