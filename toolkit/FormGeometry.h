// The arithmetic of a top-level window's size and place: its frame, the area
// inside the frame, centring, and the corrections due once the window manager
// has told the real frame. Plain numbers in, plain numbers out, so every rule
// can be checked without a window; TForm applies the results.
#pragma once

#include "Types.h"

#include <optional>

// The frame and title bar a window manager puts around a window's own area.
struct TFrameMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    TSize Extent() const { return {Left + Right, Top + Bottom}; }
    bool IsNull() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const TFrameMargins&) const = default;
};

// The kinds of window that a window manager frames differently.
enum class TFrameKind { Normal, Tool, Maximized };

// The frames the window manager gave the windows framed so far, one per kind.
// A window not framed yet is sized with the frame of its own kind, else of
// the other kind, else of a maximized window (which may lack the borders),
// else none.
class TFrameGuesses {
public:
    void Learn(TFrameKind kind, const TFrameMargins& frame);
    TFrameMargins Guess(bool tool) const;

private:
    std::optional<TFrameMargins> frames_[3];
};

// The window's own area (menu bar and client area) inside an outer rectangle;
// at least one pixel each way, since a window system takes no empty window.
TRect InnerRect(const TRect& outer, const TFrameMargins& frame);
// The outer rectangle around a window's own area.
TRect OuterRect(const TRect& inner, const TFrameMargins& frame);
// The smallest own area of a window whose smallest outer size is minOuter.
TSize InnerMinimum(TSize minOuter, const TFrameMargins& frame);
// A rectangle of the given size centred in an area (halves rounded down).
TRect CentredIn(TSize size, const TRect& area);

// A window placed and sized while its frame was a guess, now that the real
// frame is known.
struct TFrameArrival {
    TRect bounds;  // outer bounds, measured with the guess
    TFrameMargins guess;
    TFrameMargins real;
    // Sized by its contents: the client area keeps its size and the outer
    // size follows the frame; otherwise the outer size is the one to keep.
    bool keepClient = false;
    // Where a centred window is centred, if it is.
    std::optional<TRect> centreIn;
};
// The outer bounds the window takes with its real frame: the client area the
// contents asked for is kept whether the guess was too thick or too thin, and
// a centred window is centred again with its new outer size.
TRect BoundsWithRealFrame(const TFrameArrival& arrival);
