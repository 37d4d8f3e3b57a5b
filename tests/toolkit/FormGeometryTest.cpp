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
        TFrameMargins guess;
        bool clientSized;
        std::optional<TRect> centreIn;
        TRect expected;
    };
    // The Base Address popup: client 193x262, its frame's corner at 300,200;
    // a window sized by its outer size: 203x309.
    const Case cases[] = {
        {"a guess thicker than the real frame: the outer size shrinks",
         kMaximized,
         true,
         {},
         Bounds(300, 200, 193 + 8, 262 + 43)},
        {"a guess thinner than the real frame: it grows", {}, true, {}, Bounds(300, 200, 201, 305)},
        {"a right guess: nothing changes", kTool, true, {}, Bounds(300, 200, 201, 305)},
        {"sized by its outer size: that stays", kMaximized, false, {}, Bounds(300, 200, 203, 309)},
        {"centred: centred again with the new size",
         {},
         true,
         Bounds(0, 0, 1024, 768),
         Bounds((1024 - 201) / 2, (768 - 305) / 2, 201, 305)},
    };
    for (const Case& c : cases) {
        TWindowPlace place;
        place.GuessFrame(c.guess);
        if (c.clientSized) {
            place.SetInnerSize({193, 262});
            place.MoveTo({300, 200});
        } else {
            place.SetOuter(Bounds(300, 200, 203, 309));
        }
        EXPECT_TRUE(place.FrameTold(kTool, c.centreIn)) << c.what;
        EXPECT_EQ(place.Outer(), c.expected) << c.what;
    }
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

namespace {
// How a window manager treats a window, as the rigs recorded it: the frame it
// answers when asked before mapping (if it answers), the frame it gives when
// it maps the window, a frame it gives instead from some showing on, and what
// it does with a window it withdraws. Own areas stay where the window asks
// (static gravity); the frame goes round them.
struct TWmScript {
    const char* name;
    std::optional<TFrameMargins> answer;
    TFrameMargins framed;
    std::optional<TFrameMargins> later = std::nullopt;
    int laterFrom = 0;
    // Withdrawing puts the own area where the frame's top-left stood, and
    // says so in a configure notification.
    bool withdrawsToFrameCorner = false;
    // The user drags the window here (outer top-left) during this showing.
    std::optional<TPoint> userMovesTo = std::nullopt;
    int userMovesIn = 0;
};

// One showing of a window under the script: the rectangles it asks for and
// the window manager's answers go through the window's place as they would
// through its events. Returns the outer rectangle on the screen once the
// window manager is done.
TRect ShowOnce(TWindowPlace& place, const TWmScript& wm, int showing)
{
    if (showing == 1 && wm.answer)
        place.FrameTold(*wm.answer);
    const TFrameMargins frame = wm.later && showing >= wm.laterFrom ? *wm.later : wm.framed;
    place.Show();
    TRect inner = place.Inner();  // asked for before mapping
    place.Reported(inner);  // mapped where asked
    place.Mapped();
    if (!place.FrameKnown() || place.Frame() != frame) {
        place.FrameTold(frame);  // told after mapping: placed again
        inner = place.Inner();
        place.Reported(inner);
    }
    if (wm.userMovesTo && showing == wm.userMovesIn) {
        inner = InnerRect(Bounds(wm.userMovesTo->X, wm.userMovesTo->Y, inner.Width() + frame.Extent().Width,
                                 inner.Height() + frame.Extent().Height),
                          frame);
        place.Reported(inner);
    }
    const TRect outer = OuterRect(inner, frame);
    // Hidden again.
    place.Hide();
    if (wm.withdrawsToFrameCorner)
        place.Reported(Bounds(outer.Left, outer.Top, inner.Width(), inner.Height()));
    else
        place.Reported(inner);
    return outer;
}
}  // namespace

// A popup sized by its contents (193x262) and placed with its frame's corner
// at (300, 200), shown four times under each window manager: every time its
// frame's corner is where it was put (or where the user left it) and its own
// area is the size its contents asked for, whatever frame was guessed, told
// early, told late or changed.
TEST(WindowPlaceTest, APopupComesBackToTheRectangleItLeftUnderEveryWindowManager)
{
    constexpr TFrameMargins kMutter{0, 35, 0, 0}, kMutterNormal{0, 37, 0, 0}, kKwin{0, 41, 0, 0}, kOpenbox{1, 22, 1, 4},
        kXfwm4{4, 26, 4, 4}, kAsymmetric{2, 30, 7, 3}, kNone{};
    const TWmScript scripts[] = {
        {"mutter: answers with a normal window's frame, withdraws to the frame's corner", kMutterNormal, kMutter,
         std::nullopt, 0, true},
        {"metacity: tells after mapping, withdraws to the frame's corner", std::nullopt, kTool, std::nullopt, 0, true},
        {"KWin: tells after mapping", std::nullopt, kKwin},
        {"openbox: answers before mapping", kOpenbox, kOpenbox},
        {"xfwm4: borders all round, told after mapping", std::nullopt, kXfwm4},
        {"asymmetric borders", kAsymmetric, kAsymmetric, std::nullopt, 0, true},
        {"a frame that changes after the first showing", kMutter, kMutter, kKwin, 2, true},
        {"a frame told first without its title bar", std::nullopt, kNone, kKwin, 2},
        {"no window manager: no frame", std::nullopt, kNone},
    };
    for (const TWmScript& wm : scripts) {
        for (const TFrameMargins& guess : {kNone, kMaximized}) {
            TWindowPlace place;
            place.GuessFrame(guess);
            place.SetInnerSize({193, 262});
            place.SetOuter(Bounds(300, 200, place.Outer().Width(), place.Outer().Height()));
            for (int showing = 1; showing <= 4; ++showing) {
                const TFrameMargins frame = wm.later && showing >= wm.laterFrom ? *wm.later : wm.framed;
                const TRect outer = ShowOnce(place, wm, showing);
                EXPECT_EQ(outer, Bounds(300, 200, 193 + frame.Extent().Width, 262 + frame.Extent().Height))
                    << wm.name << ", guessed " << guess.Top << ", showing " << showing;
            }
        }
    }
}

// Moved by the user, a window comes back where the user left it; a window
// sized by its outer size keeps that under a frame told late.
TEST(WindowPlaceTest, AWindowComesBackWhereTheUserLeftIt)
{
    TWmScript wm{"mutter", std::nullopt, {0, 35, 0, 0}, std::nullopt, 0, true, TPoint{40, 60}, 2};
    TWindowPlace place;
    place.GuessFrame(kMaximized);
    place.SetInnerSize({193, 262});
    place.SetOuter(Bounds(300, 200, place.Outer().Width(), place.Outer().Height()));
    const TRect expected[] = {Bounds(300, 200, 193, 297), Bounds(40, 60, 193, 297), Bounds(40, 60, 193, 297),
                              Bounds(40, 60, 193, 297)};
    for (int showing = 1; showing <= 4; ++showing)
        EXPECT_EQ(ShowOnce(place, wm, showing), expected[showing - 1]) << "showing " << showing;

    TWindowPlace outerSized;
    outerSized.GuessFrame(kMaximized);
    outerSized.SetOuter(Bounds(243, 66, 879, 635));
    TWmScript late{"xfwm4", std::nullopt, {4, 26, 4, 4}, std::nullopt, 0, false};
    for (int showing = 1; showing <= 4; ++showing)
        EXPECT_EQ(ShowOnce(outerSized, late, showing), Bounds(243, 66, 879, 635)) << "showing " << showing;
}

// A window whose first place the window system chose keeps that place once
// its frame is told, rather than going back to where code last put it.
TEST(WindowPlaceTest, AFirstPlaceChosenByTheWindowSystemIsKept)
{
    TWindowPlace place;
    place.SetOuter(Bounds(0, 0, 300, 200));
    place.LeaveFirstPlaceToSystem();
    place.Show();
    place.Reported(Bounds(120, 90, 300, 200));  // mapped where the window manager chose
    place.FrameTold({4, 26, 4, 4});
    EXPECT_EQ(place.Outer(), Bounds(116, 64, 300, 200));
}
