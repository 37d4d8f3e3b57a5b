// Tells when an X11 window manager gives one of the program's windows another
// frame. It may do so after the window's new size: maximizing a window takes
// its borders away, restoring it gives them back, and the size and the frame
// arrive as two events in either order. Qt asks the frame anew after the
// second but tells the window nothing, so a window that measured its outer
// size with the old frame would keep a wrong one.
#pragma once

#include <functional>

class QWidget;

namespace FrameWatch {
// From now on changed runs, once the platform has taken the new frame in,
// for each window of the program whose frame the window manager changes.
// Only the X11 platform tells; elsewhere nothing runs. Only the first call
// counts.
void Start(std::function<void(QWidget* window)> changed);
}  // namespace FrameWatch
