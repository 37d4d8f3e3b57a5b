// The size and place of a circle's popup, worked out from plain numbers so
// that the arithmetic can be checked without any window: the popup applies
// the result, and the window system only ever tells it the frame.
#pragma once

#include "FormGeometry.h"  // KeepOnArea

// The popup's fixed layout, in pixels of its client area unless said.
namespace PopupLayout {
// Height of the text area when the circle has no radio panel.
inline constexpr int kDefaultMemoHeight = 58;
// The status bar along the bottom edge.
inline constexpr int kStatusHeight = 19;
// "Previous", "Next" and "Done", each the same size, standing on the status bar.
inline constexpr int kButtonWidth = 58;
inline constexpr int kButtonHeight = 25;
// The margin left and right of the text area and the outer buttons, and the
// gap between the text area and the buttons.
inline constexpr int kMargin = 6;
// The gap between the radio panel and the text area.
inline constexpr int kPanelGap = 1;
// The buttons' top, measured up from the client area's bottom.
inline constexpr int kButtonsAbove = kStatusHeight + kButtonHeight;
// The text area's bottom, measured up from the client area's bottom.
inline constexpr int kMemoAbove = kButtonsAbove + kMargin;
// Client height beneath the panel besides the text area itself.
inline constexpr int kBelowMemo = kPanelGap + kMemoAbove;
// The "Done" button's left, measured from the client area's right edge.
inline constexpr int kDoneFromRight = kButtonWidth + kMargin;
// The smallest outer size of a popup, frame and title bar included.
inline constexpr TSize kMinOuter{194, 122};
// The outer size of a popup without a radio panel.
inline constexpr TSize kDefaultOuter{194, 141};
// A popup without a panel opens this far below the circle's parent.
inline constexpr int kGapBelowParent = 38;
// A tool window's frame and title bar, for a popup whose frame the window
// system has not told yet; only the minimum size uses it, so a frame that is
// sure to come is not added to the client area twice.
inline constexpr TSize kTypicalFrame{8, 27};
}  // namespace PopupLayout

// What the popup is built around, as it stands when the popup is built.
struct TPopupRequest {
    // The circle's radio panel, if it has one: its size, the text area's
    // height it asks for, and where it stands in the main window's stored
    // layout (client pixels of the main window).
    bool hasPanel = false;
    TSize panel;
    int memoHeight = PopupLayout::kDefaultMemoHeight;
    TPoint panelStored;
    // The circle's parent, if it has one, in the coordinates its Left and Top
    // use, and whether that parent is a board image; a board also tells where
    // it stood before it centred itself.
    bool hasParent = false;
    bool onBoard = false;
    TRect parent;
    TPoint boardOrigin;
    // The frame and title bar the popup has now (known or guessed; zero when
    // the window system has told nothing of any tool window yet).
    TSize frame;
    // The top-left corner of the monitor that holds the circle's window: the
    // stored places count from there, so that on a desktop of several
    // monitors the popup opens on the one the user works on.
    TPoint monitorOrigin;
};

struct TPopupPlacement {
    // The client size its contents ask for: the panel with the text area and
    // the buttons beneath it, or the fixed outer size less the frame.
    TSize content;
    // The client size once the minimum outer size is met. A popup with a
    // panel keeps its client size when the real frame arrives, one without
    // keeps its outer size.
    TSize client;
    // Where the popup's outer top-left wants to be; the popup keeps itself
    // inside the work area from there (KeepOnArea), with whatever frame it
    // has then.
    TPoint wanted;
};

// Sizes a popup for the request and says where it wants to stand.
TPopupPlacement PlacePopup(const TPopupRequest& request);
