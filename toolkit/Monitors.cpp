/*
 * Picks a monitor by comparing the area each one shares with a window, falling back to the
 * primary; the main window's frame is the window compared for MainMonitor.
 */
#include "Monitors.h"

#include "FormHost.h"

#include <algorithm>

namespace {
long long SharedArea(const TRect& a, const TRect& b)
{
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    // Both sides are tested because two negative ones, from rectangles apart on both axes, would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

int MonitorHolding(const std::vector<TMonitor>& monitors, const TRect& window)
{
    int best = -1, primary = monitors.empty() ? -1 : 0;
    long long bestArea = 0;
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
        if (monitors[i].Primary && !monitors[primary].Primary)
            primary = i;
        const long long area = SharedArea(monitors[i].Bounds, window);
        // The area > 0 test also keeps monitors[best] from being read while best is still -1.
        if (area > bestArea || (area > 0 && area == bestArea && monitors[i].Primary && !monitors[best].Primary)) {
            best = i;
            bestArea = area;
        }
    }
    return best >= 0 ? best : primary;
}

TMonitor MonitorOf(const std::vector<TMonitor>& monitors, const TRect& window)
{
    const int i = MonitorHolding(monitors, window);
    if (i >= 0)
        return monitors[i];
    const TRect whole = Bounds(0, 0, window.Width(), window.Height());
    return {whole, whole, true};
}

namespace Monitors {
TMonitor MainMonitor(const std::vector<TMonitor>& monitors)
{
    const TFormHost* host = TFormHost::Current();
    // An empty rectangle shares no area, so without a host the primary is taken.
    return MonitorOf(monitors, host ? host->MainFormFrame() : TRect{});
}
}  // namespace Monitors
