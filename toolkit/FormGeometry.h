// The arithmetic of a top-level window's size and place: its frame, the area
// inside the frame, centring, keeping inside an area, and the window rule
// (TWindowPlace) that decides every step of a window's life. Plain numbers
// in, plain numbers out, so every rule can be checked without a window;
// TFramedWindow carries out what it decides.
#pragma once

#include "Types.h"

#include <optional>
#include <vector>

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

// Where a window of the given outer size starts along one axis of the
// available area: a start before the area moves to the area's start, else an
// end past the area's end moves the window back inside (to a start before the
// area's start when the window is larger than the area).
int KeepInside(int start, int size, int areaStart, int areaSize);
// The outer rectangle of a window of the given size that wants its top-left
// at wanted, kept inside area along both axes.
TRect KeepOnArea(TPoint wanted, TSize outer, const TRect& area);
// The rectangle moved by the least distance to lie wholly inside area; one
// larger than the area keeps its top-left corner (its title bar) inside.
TRect MovedInside(const TRect& r, const TRect& area);
// Whether r lies wholly inside area.
bool LiesInside(const TRect& r, const TRect& area);
// The area two rectangles share, in square pixels.
long long SharedArea(const TRect& a, const TRect& b);

// The one window rule, every step of a top-level window's life under a
// window manager, decided here so that the window only carries it out:
// - The place and size are decided once, by code or by the user moving or
//   resizing the window, and then kept: showing the window again, and a
//   frame told late or changed later, never move the frame's top-left corner
//   (unless the window keeps itself inside an area, from the place it wants),
//   and a size given as a client size (the layout's: popups, help and
//   support windows) stays a client size whatever frame comes around it.
//   A size the user chose is kept, as a client size, at every later showing.
// - A frame told while the window is withdrawn (from its hiding until it is
//   mapped again) is not its frame: some window managers tell 0,0,0,0 then.
//   Frames told before the first hiding (the answer to a request before the
//   mapping, the frame told as the window is framed) and while it is mapped
//   count; a window mapped again takes the frame told by then.
// - What the window system reports of a hidden window, or of one whose frame
//   is still a guess, is no measurement: some window managers put a
//   withdrawn window's own area where its frame stood.
// - The minimum is an outer size given by code, which may take in the size
//   the layout gave (a popup's "outer size right after sizing") but never
//   the user's.
// - When the desktop's monitors or work areas change, a window that no longer
//   lies wholly inside a monitor's work area is moved in by the least
//   distance, onto the monitor that holds most of it, else the fallback (the
//   main window's); one that still fits stays, the user's place too.
class TWindowPlace {
public:
    // The outer rectangle: frame and title bar included; while the window
    // system sizes the window (maximized), where it put it.
    const TRect& Outer() const { return systemOuter_ ? *systemOuter_ : outer_; }
    // The window's own area (menu bar and client area) in screen coordinates,
    // inside the frame in force: what the window asks the window system for.
    TRect Inner() const { return InnerRect(Outer(), frame_); }
    const TFrameMargins& Frame() const { return frame_; }
    // The window manager has told the frame; before that it is a guess.
    bool FrameKnown() const { return known_; }
    // The own area's size as kept: the user's, else the one code gave (with
    // the frame in force when code gave an outer size).
    TSize KeptInner() const;
    // The smallest own area the window system may give the window.
    TSize MinimumInner() const;

    // Code gives the window an outer rectangle. A new outer size makes the
    // outer size the one to keep; the place is code's from now on.
    void SetOuter(const TRect& outer);
    // Code moves the window; its size and what is kept stay.
    void MoveTo(TPoint topLeft);
    // Code gives the window's own area a size, kept as a client size: the
    // outer size is that plus the frame, now and whenever the frame changes.
    void SetInnerSize(TSize inner);
    // The smallest outer size the user can give the window; with
    // atLeastLayoutSize, at least the size code gave it too, so a window
    // sized by its contents grows to the minimum and never below them.
    void SetMinimum(TSize outer, bool atLeastLayoutSize = false);
    // The window wants its top-left corner at wanted, kept inside area with
    // whatever frame it has; redone whenever its size changes with the frame,
    // until the user moves it.
    void KeepOn(TPoint wanted, const TRect& area);
    // The window's first place is the window system's choice: with the first
    // frame told, the top-left corner is taken from where it put the window.
    void LeaveFirstPlaceToSystem() { systemPlaces_ = true; }

    // The frame to size and place with until the window manager tells one.
    void GuessFrame(const TFrameMargins& frame);
    // Code shows the window (the window system is asked for Inner()); the
    // window system maps it later (Mapped). Hiding withdraws it.
    void Show();
    void Mapped();
    void Hide();
    // Whether a frame told now would count: not from the window's hiding
    // until it is mapped again (see the rule above).
    bool TakesFrames() const { return !withdrawn_; }
    // The window manager tells the frame it gives, or will give, the window:
    // the first time or a new one. Returns false when the frame does not
    // count (told while withdrawn) or changes nothing. The top-left corner
    // stays, unless the window keeps itself on an area; the size kept is
    // kept. A centred window told its first frame is centred in centreIn.
    bool FrameTold(const TFrameMargins& frame, const std::optional<TRect>& centreIn = std::nullopt);
    // A frame the window system's own size goes with (a maximized window, or
    // one whose state changed with the frame): taken as known, and the outer
    // rectangle is measured from Reported.
    bool FrameNoted(const TFrameMargins& frame);
    // The window is maximized (or minimized) by the window system: what it
    // reports is measured, but kept as nobody's choice; once it is normal
    // again its own place and size are back in force.
    void SetSystemSized(bool v);
    // The window system put the window's own area at inner. Only a shown
    // window whose frame is known is measured; a new size or place is the
    // user's. A size below the minimum (a window manager that ignores the
    // minimum for a resize it was asked for) is kept at the minimum: true
    // when the window must ask for Inner() again.
    bool Reported(const TRect& inner);

    // The desktop's monitors or their work areas changed, or the window is
    // about to be shown: keeps the window wholly inside a monitor's work area.
    // Returns whether it moved.
    bool KeepInsideMonitors(const std::vector<TMonitor>& monitors, const TRect& fallbackArea);
    // The window lies mostly on no monitor: the one it was on is gone. A
    // maximized window left there by its window manager is maximized again
    // on the fallback's monitor.
    bool LostItsMonitor(const std::vector<TMonitor>& monitors) const;

private:
    // Works the outer rectangle out again from what is kept, the frame and
    // the minimum; the top-left stays unless the window keeps itself on its
    // area.
    void Fit();

    TRect outer_;
    TFrameMargins frame_;
    bool known_ = false;
    TSize layout_;  // the size code gave: the own area's, or the outer one
    bool layoutIsInner_ = false;
    std::optional<TSize> user_;  // the own area's size the user gave
    bool userMoved_ = false;
    TSize minOuter_;
    bool minAtLeastLayout_ = false;
    std::optional<TRect> area_;
    TPoint wanted_;
    bool systemPlaces_ = false;
    bool systemSized_ = false;
    bool shown_ = false;
    bool mapped_ = false;
    bool withdrawn_ = false;
    std::optional<TRect> lastShown_;  // where the system last put the shown window
    std::optional<TRect> systemOuter_;  // where the system put the window it sizes
};
