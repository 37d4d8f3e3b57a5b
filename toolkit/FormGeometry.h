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
    // The frame of that kind, if a window of it has been framed.
    const std::optional<TFrameMargins>& Of(TFrameKind kind) const { return frames_[static_cast<int>(kind)]; }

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

// A top-level window's place and size through its life under a window
// manager. The place is decided once, by code or by the user moving the
// window, and then kept: showing the window again, and a frame told late or
// changed later, never move the frame's top-left corner, and a window sized by
// its contents keeps its own area's size whatever frame comes around it. The
// window asks the window system for Inner() at every showing and after every
// change here; window managers that put a withdrawn window's own area where
// its frame stood cannot make it creep.
class TWindowPlace {
public:
    // The outer rectangle: frame and title bar included.
    const TRect& Outer() const { return outer_; }
    // The window's own area (menu bar and client area) in screen coordinates,
    // inside the frame in force.
    TRect Inner() const { return InnerRect(outer_, frame_); }
    // Sized by its contents: the own area's size is the one to keep.
    bool KeepsInner() const { return keepInner_; }
    const TFrameMargins& Frame() const { return frame_; }
    // The window manager has told the frame; before that it is a guess.
    bool FrameKnown() const { return known_; }

    // Code gives the window an outer rectangle. A new outer size makes the
    // outer size the one to keep; a move keeps what was kept.
    void SetOuter(const TRect& outer);
    // Code gives the window's own area a size; the outer size is that plus
    // the frame, now and whenever the frame changes.
    void SetInnerSize(TSize inner);
    // The frame to size and place with until the window manager tells one.
    void GuessFrame(const TFrameMargins& frame);
    // The window manager tells the frame it gives, or will give, the window:
    // the first time or a new one. The top-left corner stays; the outer size
    // follows the frame for a window sized by its contents. A centred window
    // told its first frame is centred in centreIn with its new size.
    void FrameTold(const TFrameMargins& frame, const std::optional<TRect>& centreIn = std::nullopt);
    // The window's first place is the window system's choice: with the first
    // frame told, the top-left corner is taken from where it put the window.
    void LeaveFirstPlaceToSystem() { systemPlaces_ = true; }
    // A frame the window system's own size goes with (a maximized window):
    // taken as known, and the outer rectangle is measured from Reported.
    void FrameNoted(const TFrameMargins& frame);
    // The window system put the window's own area at inner. Only a shown
    // window whose frame is known is measured: what a window manager does to
    // a hidden window (withdrawing it) is not the user's placing, and a
    // report measured against a guessed frame is no measurement. A new size
    // makes the own area's size the one to keep.
    void Reported(const TRect& inner, bool shown);
    // The smallest own area of a window whose smallest outer size is given.
    TSize MinimumInner(TSize outerMinimum) const { return InnerMinimum(outerMinimum, frame_); }

private:
    TRect outer_;
    TFrameMargins frame_;
    bool known_ = false;
    bool keepInner_ = false;
    bool systemPlaces_ = false;
    std::optional<TRect> lastShown_;  // where the system last put the shown window
};
