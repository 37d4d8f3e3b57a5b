// Where anchors put a control when its parent's client area changes size:
// each axis on its own, from the reference taken when the control was placed.
#include "Anchoring.h"

#include <gtest/gtest.h>

TEST(AnchoringTest, EachAxisKeepsTheDistanceToItsAnchoredEdges)
{
    // A 40x20 control at (10, 30) in a 200x100 parent; the parent grows to
    // 260x150 (or, last, shrinks below the control's size).
    const TRect placed = Bounds(10, 30, 40, 20);
    const struct {
        const char* name;
        TAnchors anchors;
        TSize parent;
        std::optional<TRect> expected;
    } cases[] = {
        {"left and top: stays", akLeft | akTop, {260, 150}, std::nullopt},
        {"right and bottom: moves with the far edges", akRight | akBottom, {260, 150}, Bounds(70, 80, 40, 20)},
        {"all four: stretches", akLeft | akTop | akRight | akBottom, {260, 150}, Bounds(10, 30, 100, 70)},
        // Centre at the same fraction: x centre 30/200 of 260 is 39, less half
        // the width; y centre 40/100 of 150 is 60.
        {"none: keeps its centre's fraction", TAnchors(), {260, 150}, Bounds(19, 50, 40, 20)},
        {"left only: keeps its place on that axis", TAnchors(akLeft), {260, 150}, Bounds(10, 50, 40, 20)},
        {"stretched below nothing: no negative size",
         akLeft | akTop | akRight | akBottom,
         {100, 10},
         Bounds(10, 30, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAnchoring a;
        a.TakeReference(placed, {200, 100});
        EXPECT_EQ(a.Place(c.anchors, c.parent), c.expected);
    }
}

TEST(AnchoringTest, EveryPlaceIsWorkedOutFromTheReferenceNotTheLastPlace)
{
    TAnchoring a;
    a.TakeReference(Bounds(10, 10, 20, 20), {100, 100});
    ASSERT_EQ(a.Place(akRight | akBottom, {150, 150}), Bounds(60, 60, 20, 20));
    EXPECT_EQ(a.Place(akRight | akBottom, {100, 100}), Bounds(10, 10, 20, 20));
    // Taken again without a parent, the parent size of the last reference stays.
    a.TakeReference(Bounds(0, 0, 20, 20));
    EXPECT_EQ(a.Place(akRight | akBottom, {120, 110}), Bounds(20, 10, 20, 20));
    // Without any parent size yet, a control anchored to neither edge stays.
    TAnchoring fresh;
    fresh.TakeReference(Bounds(5, 5, 10, 10));
    EXPECT_EQ(fresh.Place(TAnchors(), {300, 300}), Bounds(5, 5, 10, 10));
}
