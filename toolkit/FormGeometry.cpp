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

TRect InnerRect(const TRect& outer, const TFrameMargins& frame)
{
    const TSize extent = frame.Extent();
    return Bounds(outer.Left + frame.Left, outer.Top + frame.Top, std::max(1, outer.Width() - extent.Width),
                  std::max(1, outer.Height() - extent.Height));
}

TRect OuterRect(const TRect& inner, const TFrameMargins& frame)
{
    return {inner.Left - frame.Left, inner.Top - frame.Top, inner.Right + frame.Right, inner.Bottom + frame.Bottom};
}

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
        size = {size.Width - guess.Width + real.Width, size.Height - guess.Height + real.Height};
    }
    if (a.centreIn)
        return CentredIn(size, *a.centreIn);
    return Bounds(a.bounds.Left, a.bounds.Top, size.Width, size.Height);
}
