/*
 * Converts between a window's outer rectangle and the inner one its frame encloses, and tracks
 * where a top-level window stands as code, the user and the window system each change it. The free
 * functions are plain rectangle arithmetic; TWindowPlace builds on them. Its setters record what
 * was asked for (layout size, minimum, wanted place, frame) and mostly finish in Fit, which
 * derives the outer rectangle again from those records. Frame margins start as a guess and become
 * known through FrameTold or FrameNoted; until then Reported keeps the rectangle it is given but
 * draws no conclusion about the user from it.
 */
#include "FormGeometry.h"

#include <algorithm>

void TFrameGuesses::Learn(TFrameKind kind, const TFrameMargins& frame) { frames_[static_cast<int>(kind)] = frame; }

// Prefers the margins learned for the same kind, then those of the other kind, then the maximized
// ones, and falls back to default margins when nothing has been learned yet.
TFrameMargins TFrameGuesses::Guess(bool tool) const
{
    const auto& same = frames_[static_cast<int>(tool ? TFrameKind::Tool : TFrameKind::Normal)];
    const auto& other = frames_[static_cast<int>(tool ? TFrameKind::Normal : TFrameKind::Tool)];
    const auto& maximized = frames_[static_cast<int>(TFrameKind::Maximized)];
    return same ? *same : other ? *other : maximized ? *maximized : TFrameMargins{};
}

// The size is held to at least 1 by 1, so for an outer rectangle smaller than its frame OuterRect
// does not give the same rectangle back.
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

int KeepInside(int start, int size, int areaStart, int areaSize)
{
    if (start < areaStart)
        return areaStart;
    if (start + size > areaStart + areaSize)
        return areaStart + areaSize - size;
    return start;
}

TRect KeepOnArea(TPoint wanted, TSize outer, const TRect& area)
{
    return Bounds(KeepInside(wanted.X, outer.Width, area.Left, area.Width()),
                  KeepInside(wanted.Y, outer.Height, area.Top, area.Height()), outer.Width, outer.Height);
}

// The outer max lets the left and top edges win when the rectangle is larger than the area: 120
// wide at 10 in an area from 0 to 100 gives min(10, -20), then max(0, -20), so it starts at 0.
TRect MovedInside(const TRect& r, const TRect& area)
{
    const int left = std::max(area.Left, std::min(r.Left, area.Right - r.Width()));
    const int top = std::max(area.Top, std::min(r.Top, area.Bottom - r.Height()));
    return Bounds(left, top, r.Width(), r.Height());
}

bool LiesInside(const TRect& r, const TRect& area)
{
    return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right && r.Bottom <= area.Bottom;
}

long long SharedArea(const TRect& a, const TRect& b)
{
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    // Both sides must be positive: two negative ones, from rectangles apart in both directions,
    // would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {
// An outer layout size is reduced by the current frame, so the outer size holds when the frame
// changes: 400 wide with 8 of frame gives 392 inside, with 10 it gives 390. An inner layout size
// stays as it is and the outer one grows instead.
TSize LayoutInner(TSize layout, bool isInner, const TFrameMargins& frame)
{
    const TSize extent = frame.Extent();
    return isInner ? layout : TSize{layout.Width - extent.Width, layout.Height - extent.Height};
}
}  // namespace

TSize TWindowPlace::MinimumInner() const
{
    TSize m = InnerMinimum(minOuter_, frame_);
    if (minAtLeastLayout_) {
        const TSize layout = LayoutInner(layout_, layoutIsInner_, frame_);
        m = {std::max(m.Width, layout.Width), std::max(m.Height, layout.Height)};
    }
    return m;
}

TSize TWindowPlace::KeptInner() const { return user_ ? *user_ : LayoutInner(layout_, layoutIsInner_, frame_); }

// Must run after a change to the frame, the sizes or the minimum, since outer_ is derived from
// them. The minimum is applied here and not written back to the layout or user size, so lowering
// it later brings the smaller size back.
void TWindowPlace::Fit()
{
    const TSize extent = frame_.Extent();
    TSize inner = KeptInner();
    const TSize least = MinimumInner();
    inner = {std::max({inner.Width, least.Width, 1}), std::max({inner.Height, least.Height, 1})};
    const TSize outer{inner.Width + extent.Width, inner.Height + extent.Height};
    // Placed from wanted_ rather than from the present place, so repeated fits do not drift; once
    // the user has moved the window, its top left corner stays put.
    if (area_ && !userMoved_)
        outer_ = KeepOnArea(wanted_, outer, *area_);
    else
        outer_ = Bounds(outer_.Left, outer_.Top, outer.Width, outer.Height);
}

void TWindowPlace::SetOuter(const TRect& outer)
{
    // Unconditional: code placing the window decides its place again, even
    // where it stands: the user's move and the area it was kept on go.
    if (outer.Width() != outer_.Width() || outer.Height() != outer_.Height()) {
        // A changed size becomes the new layout size, measured with the frame, and replaces the
        // user's; a mere move leaves both alone.
        layout_ = {outer.Width(), outer.Height()};
        layoutIsInner_ = false;
        user_.reset();
    }
    outer_ = outer;
    userMoved_ = false;
    area_.reset();
    Fit();
}

void TWindowPlace::MoveTo(TPoint topLeft)
{
    outer_ = Bounds(topLeft.X, topLeft.Y, outer_.Width(), outer_.Height());
    userMoved_ = false;
    area_.reset();
}

void TWindowPlace::SetInnerSize(TSize inner)
{
    // Unconditional: the layout's size given again is again the size to keep,
    // over one the user chose.
    layout_ = inner;
    layoutIsInner_ = true;
    user_.reset();
    Fit();
}

void TWindowPlace::SetMinimum(TSize outer, bool atLeastLayoutSize)
{
    minOuter_ = outer;
    minAtLeastLayout_ = atLeastLayoutSize;
    Fit();
}

void TWindowPlace::KeepOn(TPoint wanted, const TRect& area)
{
    wanted_ = wanted;
    area_ = area;
    userMoved_ = false;
    Fit();
}

void TWindowPlace::GuessFrame(const TFrameMargins& frame)
{
    // A guess never overrides margins that are already known.
    if (known_ || frame == frame_)
        return;
    // What was fixed with the old guess follows the new one.
    frame_ = frame;
    Fit();
}

void TWindowPlace::Show()
{
    shown_ = true;
    mapped_ = false;
}

void TWindowPlace::Mapped()
{
    // A mapping that arrives after Hide is ignored, so it cannot mark a hidden window as mapped.
    if (!shown_)
        return;
    mapped_ = true;
    withdrawn_ = false;
}

void TWindowPlace::Hide()
{
    if (shown_)
        withdrawn_ = true;
    shown_ = false;
    mapped_ = false;
}

bool TWindowPlace::FrameTold(const TFrameMargins& frame, const std::optional<TRect>& centreIn)
{
    if (!TakesFrames())
        return false;
    const bool first = !known_;
    if (!first && frame == frame_)
        return false;
    // Where the system chose the place, the last reported inner corner fixes the outer one: inside
    // at 100, 130 with margins of 4 and 26 means outside at 96, 104.
    if (first && systemPlaces_ && lastShown_)
        outer_ = Bounds(lastShown_->Left - frame.Left, lastShown_->Top - frame.Top, outer_.Width(), outer_.Height());
    frame_ = frame;
    known_ = true;
    systemPlaces_ = false;
    Fit();
    // Centring comes after Fit because it needs the final outer size, and happens on the first
    // frame told, for a window not kept on an area.
    if (first && centreIn && !area_)
        outer_ = CentredIn({outer_.Width(), outer_.Height()}, *centreIn);
    return true;
}

// Takes the margins without refitting, so outer_ keeps its value until a later step derives it
// again.
bool TWindowPlace::FrameNoted(const TFrameMargins& frame)
{
    if (!TakesFrames())
        return false;
    frame_ = frame;
    known_ = true;
    return true;
}

void TWindowPlace::SetSystemSized(bool v)
{
    if (!Change(systemSized_, v))
        return;
    if (!v)
        systemOuter_.reset();
}

bool TWindowPlace::Reported(const TRect& inner)
{
    // Kept even before the frame is known, because FrameTold may need it to work out the outer
    // place.
    if (shown_)
        lastShown_ = inner;
    if (!shown_ || !known_)
        return false;
    // While the system sizes the window its rectangle is held apart, leaving outer_ and the user's
    // size untouched.
    if (systemSized_) {
        systemOuter_ = OuterRect(inner, frame_);
        return false;
    }
    const TRect was = Inner();
    const TSize least = MinimumInner();
    const TSize size{std::max(inner.Width(), least.Width), std::max(inner.Height(), least.Height)};
    // A window the user has resized or moved is the user's: its size and
    // place are kept from now on, and code keeps it on no area.
    if (size.Width != was.Width() || size.Height != was.Height()) {
        user_ = size;
        userMoved_ = true;
    }
    if (inner.Left != was.Left || inner.Top != was.Top)
        userMoved_ = true;
    outer_ = OuterRect(Bounds(inner.Left, inner.Top, size.Width, size.Height), frame_);
    // True when the reported size was below the minimum and the window has to be resized: 250 wide
    // against a minimum of 300 is recorded as 300.
    return size.Width != inner.Width() || size.Height != inner.Height();
}

bool TWindowPlace::KeepInsideMonitors(const std::vector<TMonitor>& monitors, const TRect& fallbackArea)
{
    if (systemSized_ || (systemPlaces_ && !known_) || monitors.empty())
        return false;
    for (const TMonitor& m : monitors)
        if (LiesInside(outer_, m.WorkArea)) {
            // Kept where it is: on that area from now on.
            if (area_ && *area_ != m.WorkArea) {
                area_ = m.WorkArea;
                wanted_ = {outer_.Left, outer_.Top};
            }
            return false;
        }
    // Onto the monitor that holds most of it; a window on a monitor that is
    // gone goes onto the fallback's.
    const TRect* area = &fallbackArea;
    long long most = 0;
    for (const TMonitor& m : monitors)
        if (const long long shared = SharedArea(outer_, m.Bounds); shared > most) {
            most = shared;
            area = &m.WorkArea;
        }
    const TRect moved = MovedInside(outer_, *area);
    if (area_) {
        area_ = *area;
        // The wanted place moves along, or the next Fit would start again from the old one.
        wanted_ = {moved.Left, moved.Top};
    }
    if (moved == outer_)
        return false;
    outer_ = moved;
    return true;
}

bool TWindowPlace::LostItsMonitor(const std::vector<TMonitor>& monitors) const
{
    const TRect r = Outer();
    long long on = 0;
    for (const TMonitor& m : monitors)
        on += SharedArea(r, m.Bounds);
    // Lost when less than half of the window lies on monitors: of 480000 pixels, 200000 showing is
    // too few, 240000 is enough. With no monitors listed the answer is false.
    return !monitors.empty() && 2 * on < static_cast<long long>(r.Width()) * r.Height();
}
