/*
 * Works out a control's new bounds from a stored reference, one axis at a time. TakeReference must
 * have recorded the parent's size before Place can give a useful answer. Place changes nothing
 * stored, so rounding errors don't add up over repeated resizes.
 */
#include "Anchoring.h"

#include <algorithm>
#include <cmath>

void TAnchoring::TakeReference(const TRect& bounds) { bounds_ = bounds; }

void TAnchoring::TakeReference(const TRect& bounds, TSize parentClient)
{
    bounds_ = bounds;
    parent_ = parentClient;
}

namespace {
// One axis of the rule: keep the distance to each anchored edge; a control
// anchored to neither edge keeps its centre at the same fraction.
void AnchorAxis(bool nearEdge, bool farEdge, int basePos, int baseSize, int baseParent, int parent, int& pos, int& size)
{
    pos = basePos;
    size = baseSize;
    int delta = parent - baseParent;
    if (nearEdge && farEdge) {
        size = std::max(0, baseSize + delta);
    } else if (farEdge) {
        pos = basePos + delta;
    } else if (!nearEdge && baseParent > 0) {
        // A control at 40, 20 wide, in a parent grown from 100 to 200 has its centre moved from 50
        // to 100, so it now starts at 90.
        double centre = (basePos + baseSize / 2.0) * parent / baseParent;
        pos = static_cast<int>(std::lround(centre - baseSize / 2.0));
    }
}
}  // namespace

std::optional<TRect> TAnchoring::Place(TAnchors anchors, TSize parentClient) const
{
    if (anchors == (akLeft | akTop))
        return std::nullopt;
    int left, width, top, height;
    AnchorAxis(anchors & akLeft, anchors & akRight, bounds_.Left, bounds_.Width(), parent_.Width, parentClient.Width,
               left, width);
    AnchorAxis(anchors & akTop, anchors & akBottom, bounds_.Top, bounds_.Height(), parent_.Height, parentClient.Height,
               top, height);
    return Bounds(left, top, width, height);
}
