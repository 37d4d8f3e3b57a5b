// A window's size and place as plain arithmetic: the frame guessed before the
// window manager tells it, the corrections once it has, and the monitor that
// holds a window.
#include "FormGeometry.h"
#include "Monitors.h"

#include <gtest/gtest.h>

namespace {
// Frames one window manager gives: a maximized main window, a tool window.
constexpr TFrameMargins kMaximized{5, 42, 5, 5};
constexpr TFrameMargins kTool{4, 39, 4, 4};
constexpr TFrameMargins kNormal{1, 24, 1, 1};
}  // namespace

TEST(FormGeometryTest, AWindowNotFramedYetTakesTheFrameOfItsKindElseTheNearestKnown)
{
    TFrameGuesses g;
    EXPECT_EQ(g.Guess(true), TFrameMargins{});
    g.Learn(TFrameKind::Maximized, kMaximized);
    EXPECT_EQ(g.Guess(true), kMaximized);
    EXPECT_EQ(g.Guess(false), kMaximized);
    g.Learn(TFrameKind::Normal, kNormal);
    EXPECT_EQ(g.Guess(true), kNormal);
    g.Learn(TFrameKind::Tool, kTool);
    EXPECT_EQ(g.Guess(true), kTool);
    EXPECT_EQ(g.Guess(false), kNormal);
}

TEST(FormGeometryTest, TheOwnAreaSitsInsideTheFrame)
{
    const TRect outer = Bounds(100, 50, 201, 305);
    EXPECT_EQ(InnerRect(outer, kTool), Bounds(104, 89, 193, 262));
    EXPECT_EQ(OuterRect(InnerRect(outer, kTool), kTool), outer);
    // A frame larger than the window leaves the window system a pixel.
    EXPECT_EQ(InnerRect(Bounds(0, 0, 6, 20), kTool), Bounds(4, 39, 1, 1));
    EXPECT_EQ(InnerMinimum({194, 122}, kTool), (TSize{186, 79}));
    EXPECT_EQ(InnerMinimum({4, 20}, kTool), (TSize{0, 0}));
    EXPECT_EQ(CentredIn({879, 635}, Bounds(0, 0, 1366, 768)), Bounds(243, 66, 879, 635));
    EXPECT_EQ(CentredIn({879, 635}, Bounds(1366, 0, 1280, 1024)), Bounds(1366 + 200, 194, 879, 635));
}

TEST(FormGeometryTest, WithTheRealFrameTheClientSizeAskedForHolds)
{
    struct Case {
        const char* what;
        TFrameArrival arrival;
        TRect expected;
    };
    // The Base Address popup: client 193x262.
    const TRect withGuess = Bounds(300, 200, 193 + 10, 262 + 47);
    const Case cases[] = {
        {"a guess thicker than the real frame: the outer size shrinks",
         {withGuess, kMaximized, kTool, true, {}},
         Bounds(300, 200, 193 + 8, 262 + 43)},
        {"a guess thinner than the real frame: it grows",
         {Bounds(300, 200, 193, 262), {}, kTool, true, {}},
         Bounds(300, 200, 201, 305)},
        {"a right guess: nothing changes",
         {Bounds(300, 200, 201, 305), kTool, kTool, true, {}},
         Bounds(300, 200, 201, 305)},
        {"sized by its outer size: that stays", {withGuess, kMaximized, kTool, false, {}}, withGuess},
        {"centred: centred again with the new size",
         {Bounds(0, 0, 400, 200), {}, kNormal, true, Bounds(0, 0, 1024, 768)},
         Bounds((1024 - 402) / 2, (768 - 225) / 2, 402, 225)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundsWithRealFrame(c.arrival), c.expected) << c.what;
}

TEST(MonitorsTest, TheMonitorHoldingAWindowIsTheOneItCoversMost)
{
    const TMonitor primary{Bounds(0, 0, 1366, 768), Bounds(0, 0, 1366, 740), true};
    const TMonitor right{Bounds(1366, 0, 1280, 1024), Bounds(1366, 0, 1280, 1024), false};
    const TMonitor left{Bounds(-1280, 0, 1280, 1024), Bounds(-1280, 0, 1280, 1024), false};
    const TMonitor below{Bounds(0, 768, 1366, 768), Bounds(0, 768, 1366, 768), false};
    struct Case {
        const char* what;
        std::vector<TMonitor> monitors;
        TRect window;
        int expected;
    };
    const Case cases[] = {
        {"one monitor", {primary}, Bounds(100, 100, 879, 635), 0},
        {"maximized on the monitor right of the primary", {primary, right}, Bounds(1366, 0, 1280, 1024), 1},
        {"on the monitor left of the primary", {right, primary, left}, Bounds(-1000, 10, 500, 400), 2},
        {"on the monitor below the primary", {below, primary}, Bounds(10, 800, 500, 400), 0},
        {"across two: the one it covers most", {primary, right}, Bounds(1200, 0, 400, 300), 1},
        {"an equal share of two: the primary", {right, primary}, Bounds(1266, 0, 200, 100), 1},
        {"off every monitor: the primary", {right, primary}, Bounds(5000, 5000, 10, 10), 1},
        {"no window yet: the primary", {right, primary}, TRect{}, 1},
        {"no monitor at all", {}, Bounds(0, 0, 10, 10), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorHolding(c.monitors, c.window), c.expected) << c.what;
    // Without any monitor a window is on a monitor of its own size.
    EXPECT_EQ(MonitorOf({}, Bounds(5, 5, 640, 480)).Bounds, Bounds(0, 0, 640, 480));
}
