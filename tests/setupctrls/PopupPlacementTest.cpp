// The popup's size and place as plain arithmetic: the panel or the fixed
// size, the minimum outer size against a known or a typical frame, the place
// the panel had in the stored layout, and keeping the popup on the screen.
#include "PopupPlacement.h"

#include <gtest/gtest.h>

namespace {
const TRect kScreen{0, 0, 1024, 768};

// A board at (58, 110), 400 by 400, that centred itself from (8, 32).
TPopupRequest OnBoard(TSize panel, TPoint stored, TSize frame)
{
    TPopupRequest r;
    r.hasPanel = true;
    r.panel = panel;
    r.panelStored = stored;
    r.hasParent = true;
    r.onBoard = true;
    r.parent = Bounds(58, 110, 400, 400);
    r.boardOrigin = {8, 32};
    r.frame = frame;
    return r;
}

TPopupRequest WithoutPanel(TSize frame)
{
    TPopupRequest r;
    r.hasParent = true;
    r.onBoard = true;
    r.parent = Bounds(58, 110, 400, 400);
    r.frame = frame;
    return r;
}
}  // namespace

TEST(PopupPlacementTest, SizesAndPlacesThePopup)
{
    struct Case {
        const char* what;
        TPopupRequest request;
        TRect area;
        TSize content, client;
        TPoint wanted;
        TRect bounds;
    };
    TPopupRequest small = OnBoard({100, 10}, {20, 40}, {0, 0});
    small.memoHeight = 0;
    TPopupRequest elsewhere = OnBoard({193, 153}, {500, 600}, {8, 27});
    elsewhere.onBoard = false;
    TPopupRequest orphan = WithoutPanel({0, 0});
    orphan.hasParent = false;
    orphan.onBoard = false;
    // The main window on a second monitor, right of a 1366x768 primary, or
    // below it.
    TPopupRequest onRight = OnBoard({193, 153}, {500, 40}, {8, 27});
    onRight.monitorOrigin = {1366, 0};
    TPopupRequest below = OnBoard({193, 153}, {950, 600}, {8, 27});
    below.monitorOrigin = {0, 768};
    const Case cases[] = {
        {"a panel: its size, the text area and the buttons beneath; the place it was stored at, "
         "moved as far as the board moved",
         OnBoard({193, 153}, {500, 40}, {8, 27}),
         kScreen,
         {193, 262},
         {193, 262},
         {550, 118},
         Bounds(550, 118, 201, 289)},
        {"a frame not told yet: the outer size is the client size for now",
         OnBoard({193, 153}, {500, 40}, {0, 0}),
         kScreen,
         {193, 262},
         {193, 262},
         {550, 118},
         Bounds(550, 118, 193, 262)},
        {"no panel: the fixed outer size, 38 below the parent",
         WithoutPanel({8, 27}),
         kScreen,
         {186, 114},
         {186, 114},
         {58, 548},
         Bounds(58, 548, 194, 141)},
        {"no panel and no frame yet",
         WithoutPanel({0, 0}),
         kScreen,
         {194, 141},
         {194, 141},
         {58, 548},
         Bounds(58, 548, 194, 141)},
        {"a narrow panel meets the minimum width against the typical frame",
         OnBoard({100, 10}, {20, 40}, {0, 0}),
         kScreen,
         {100, 119},
         {186, 119},
         {70, 118},
         Bounds(70, 118, 186, 119)},
        {"... and against the known one",
         OnBoard({100, 10}, {20, 40}, {4, 20}),
         kScreen,
         {100, 119},
         {190, 119},
         {70, 118},
         Bounds(70, 118, 194, 139)},
        {"a low panel without a text area meets the minimum height",
         small,
         kScreen,
         {100, 61},
         {186, 95},
         {70, 118},
         Bounds(70, 118, 186, 95)},
        {"a parent that is not a board: its top-left",
         elsewhere,
         kScreen,
         {193, 262},
         {193, 262},
         {58, 110},
         Bounds(58, 110, 201, 289)},
        {"no parent: the screen's top-left", orphan, kScreen, {194, 141}, {194, 141}, {0, 0}, Bounds(0, 0, 194, 141)},
        {"past the screen's end: moved just inside, frame included",
         OnBoard({193, 153}, {950, 600}, {8, 27}),
         kScreen,
         {193, 262},
         {193, 262},
         {1000, 678},
         Bounds(823, 479, 201, 289)},
        {"before an area that starts below a panel of the desktop",
         OnBoard({193, 153}, {-100, 0}, {8, 27}),
         TRect{0, 30, 1024, 768},
         {193, 262},
         {193, 262},
         {-50, 78},
         Bounds(0, 78, 201, 289)},
        {"the main window's monitor right of the primary: the same place on that monitor",
         onRight,
         TRect{1366, 0, 2646, 1024},
         {193, 262},
         {193, 262},
         {1916, 118},
         Bounds(1916, 118, 201, 289)},
        {"... and kept inside that monitor's area, not the primary's",
         below,
         TRect{0, 768, 1024, 1536},
         {193, 262},
         {193, 262},
         {1000, 1446},
         Bounds(823, 1247, 201, 289)},
        {"larger than the screen: its end inside",
         OnBoard({193, 153}, {500, 40}, {8, 27}),
         TRect{0, 0, 1024, 200},
         {193, 262},
         {193, 262},
         {550, 118},
         Bounds(550, -89, 201, 289)},
    };
    for (const Case& c : cases) {
        const TPopupPlacement p = PlacePopup(c.request);
        EXPECT_EQ(p.content, c.content) << c.what;
        EXPECT_EQ(p.client, c.client) << c.what;
        EXPECT_EQ(p.wanted, c.wanted) << c.what;
        // The popup, sized to that client area with the frame it has now,
        // keeps itself inside the area from where it wants to be.
        const TSize outer{p.client.Width + c.request.frame.Width, p.client.Height + c.request.frame.Height};
        EXPECT_EQ(KeepOnArea(p.wanted, outer, c.area), c.bounds) << c.what;
    }
}

TEST(KeepInsideTest, MovesJustInsideTheArea)
{
    struct Case {
        int start, size, areaStart, areaSize, expected;
    };
    const Case cases[] = {
        {10, 100, 0, 1024, 10},  // inside: stays
        {-5, 100, 0, 1024, 0},  // before the start
        {950, 100, 0, 1024, 924},  // past the end
        {924, 100, 0, 1024, 924},  // just fits
        {20, 100, 30, 994, 30},  // an area that starts after a panel
        {980, 100, 30, 994, 924}, {10, 1200, 0, 1024, -176},  // larger than the area: its end inside
        {-10, 1200, 0, 1024, 0},  // ...unless it started before the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepInside(c.start, c.size, c.areaStart, c.areaSize), c.expected)
            << c.start << " " << c.size << " " << c.areaStart << " " << c.areaSize;
}
