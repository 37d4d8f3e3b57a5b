// The desktop's monitors: which one holds a window, and the one holding the
// program's main window, on which the other windows open. A desktop may have
// several monitors, and the primary one need not be the one the user works on.
#pragma once

#include "Types.h"

#include <vector>

// Of the monitors, the one that holds a window: the one sharing the largest
// area with it (the primary first on a tie), else, for a window off every
// monitor, the primary. -1 only when there is no monitor.
int MonitorHolding(const std::vector<TMonitor>& monitors, const TRect& window);
// The monitor holding the window; a monitor of the window's size at the
// origin when the list is empty.
TMonitor MonitorOf(const std::vector<TMonitor>& monitors, const TRect& window);

namespace Monitors {
// The monitor holding the main window, as the form host names it (the
// primary while there is none).
TMonitor MainMonitor(const std::vector<TMonitor>& monitors);
}  // namespace Monitors
