#include "PopupPlacement.h"

using namespace PopupLayout;

namespace {
TSize ContentClient(const TPopupRequest& r)
{
    if (r.hasPanel)
        return {r.panel.Width, r.panel.Height + r.memoHeight + kBelowMemo};
    return {kDefaultOuter.Width - r.frame.Width, kDefaultOuter.Height - r.frame.Height};
}

// Where the popup wants to be, relative to the monitor's top-left corner.
TPoint WantedOnMonitor(const TPopupRequest& r)
{
    if (!r.hasParent)
        return {0, 0};
    // The panel's stored place, moved by as much as the board moved when it
    // centred itself.
    if (r.hasPanel && r.onBoard)
        return {r.parent.Left - (r.boardOrigin.X - r.panelStored.X),
                r.parent.Top - (r.boardOrigin.Y - r.panelStored.Y)};
    if (r.hasPanel)
        return {r.parent.Left, r.parent.Top};
    return {r.parent.Left, r.parent.Bottom + kGapBelowParent};
}

TPoint WantedTopLeft(const TPopupRequest& r)
{
    const TPoint p = WantedOnMonitor(r);
    return {r.monitorOrigin.X + p.X, r.monitorOrigin.Y + p.Y};
}
}  // namespace

TPopupPlacement PlacePopup(const TPopupRequest& request)
{
    TPopupPlacement p;
    p.content = ContentClient(request);
    p.client = p.content;
    // The minimum is an outer size; before any tool window is framed a
    // typical frame stands in for the one that will surely come.
    const int frameW = request.frame.Width > 0 ? request.frame.Width : kTypicalFrame.Width;
    const int frameH = request.frame.Height > 0 ? request.frame.Height : kTypicalFrame.Height;
    if (p.client.Width + frameW < kMinOuter.Width)
        p.client.Width = kMinOuter.Width - frameW;
    if (p.client.Height + frameH < kMinOuter.Height)
        p.client.Height = kMinOuter.Height - frameH;
    p.wanted = WantedTopLeft(request);
    return p;
}
