/*
 * Works out where a window and its frame go, first with a guessed frame and then with the real
 * one. TWindowPlace stores the outer rectangle and the frame and derives the inner area from them.
 * Its keepInner_ flag decides which size survives a change of frame, so the methods compare or
 * measure with the old values before storing new ones.
 */
#include "FormGeometry.h"

#include <algorithm>

void TFrameGuesses::Learn(TFrameKind kind, const TFrameMargins& frame) { frames_[static_cast<int>(kind)] = frame; }

TFrameMargins TFrameGuesses::Guess(bool tool) const
{
    const auto& same = frames_[static_cast<int>(tool ? TFrameKind::Tool : TFrameKind::Normal)];
    const auto& other = frames_[static_cast<int>(tool ? TFrameKind::Normal : TFrameKind::Tool)];
    const auto& maximized = frames_[static_cast<int>(TFrameKind::Maximized)];
    return same ? *same : other ? *other : maximized ? *maximized : TFrameMargins{};
}

// An outer 320 by 240 at (100, 100) with frame 4, 24, 4, 4 (left, top, right, bottom) gives 312 by
// 212 at (104, 124).
TRect InnerRect(const TRect& outer, const TFrameMargins& frame)
{
    const TSize extent = frame.Extent();
    return Bounds(outer.Left + frame.Left, outer.Top + frame.Top, std::max(1, outer.Width() - extent.Width),
                  std::max(1, outer.Height() - extent.Height));
}

// Undoes InnerRect unless that had to raise a size to one pixel.
TRect OuterRect(const TRect& inner, const TFrameMargins& frame)
{
    return {inner.Left - frame.Left, inner.Top - frame.Top, inner.Right + frame.Right, inner.Bottom + frame.Bottom};
}

// May be zero, unlike InnerRect's size, since this is a limit and not a window.
TSize InnerMinimum(TSize minOuter, const TFrameMargins& frame)
{
    const TSize extent = frame.Extent();
    return {std::max(0, minOuter.Width - extent.Width), std::max(0, minOuter.Height - extent.Height)};
}

TRect CentredIn(TSize size, const TRect& area)
{
    return Bounds(area.Left + (area.Width() - size.Width) / 2, area.Top + (area.Height() - size.Height) / 2, size.Width,
                  size.Height);
}

TRect BoundsWithRealFrame(const TFrameArrival& a)
{
    TSize size{a.bounds.Width(), a.bounds.Height()};
    if (a.keepClient) {
        const TSize guess = a.guess.Extent(), real = a.real.Extent();
        // With a guess of 8 by 28 and a real frame of 10 by 34, 320 by 240 becomes 322 by 246.
        size = {size.Width - guess.Width + real.Width, size.Height - guess.Height + real.Height};
    }
    if (a.centreIn)
        return CentredIn(size, *a.centreIn);
    return Bounds(a.bounds.Left, a.bounds.Top, size.Width, size.Height);
}

void TWindowPlace::SetOuter(const TRect& outer)
{
    // Setting the same size again counts as a move, so keepInner_ stays.
    if (outer.Width() != outer_.Width() || outer.Height() != outer_.Height())
        keepInner_ = false;
    outer_ = outer;
}

void TWindowPlace::SetInnerSize(TSize inner)
{
    const TSize extent = frame_.Extent();
    outer_ = Bounds(outer_.Left, outer_.Top, inner.Width + extent.Width, inner.Height + extent.Height);
    keepInner_ = true;
}

void TWindowPlace::GuessFrame(const TFrameMargins& frame)
{
    if (known_)
        return;
    // What was fixed with the old guess follows the new one.
    const bool keep = keepInner_;
    // Read before frame_ changes, as Inner() depends on it.
    const TRect inner = Inner();
    frame_ = frame;
    if (keep)
        SetInnerSize({inner.Width(), inner.Height()});
}

void TWindowPlace::FrameTold(const TFrameMargins& frame, const std::optional<TRect>& centreIn)
{
    const bool first = !known_;
    TRect from = outer_;
    // An own area last shown at (104, 124) with 4 left and 24 top puts the outer corner at (100,
    // 100). A centreIn rectangle still overrides this.
    if (first && systemPlaces_ && lastShown_)
        from = Bounds(lastShown_->Left - frame.Left, lastShown_->Top - frame.Top, outer_.Width(), outer_.Height());
    // frame_ is still the old frame here, the one outer_ was measured with.
    outer_ = BoundsWithRealFrame({from, frame_, frame, keepInner_, first ? centreIn : std::nullopt});
    frame_ = frame;
    known_ = true;
    systemPlaces_ = false;
}

void TWindowPlace::FrameNoted(const TFrameMargins& frame)
{
    frame_ = frame;
    known_ = true;
}

void TWindowPlace::Reported(const TRect& inner, bool shown)
{
    // Stored even while the frame is a guess, because FrameTold needs it for a window the system
    // placed.
    if (shown)
        lastShown_ = inner;
    if (!shown || !known_)
        return;
    const TRect was = Inner();
    // A mere move leaves keepInner_ as it was.
    if (inner.Width() != was.Width() || inner.Height() != was.Height())
        keepInner_ = true;
    outer_ = OuterRect(inner, frame_);
}
