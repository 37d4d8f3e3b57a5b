// What an X11 window manager says of the frames it puts around the program's
// windows (_NET_FRAME_EXTENTS): the frame a window has, the frame a window not
// mapped yet will get, and when a frame changes. Its event filter also keeps
// Qt from taking the program's own activation requests for activations (see
// FrameWatch.cpp): a window is active once the window manager focuses it.
// A window manager may tell a frame after the window's first exposure, and
// may change it later: maximizing a window takes its borders away, restoring
// it gives them back, and the size and the frame arrive as two events in
// either order. Qt asks the frame anew after such a change but tells the
// window nothing.
#pragma once

#include "FormGeometry.h"

#include <functional>
#include <optional>

class QWidget;

namespace FrameWatch {
// From now on changed runs, once the platform has taken the new frame in,
// for each window of the program whose frame the window manager changes, and
// activation follows the window manager's focus.
// Only the X11 platform tells; elsewhere nothing runs. Only the first call
// counts.
void Start(std::function<void(QWidget* window)> changed);

// A window manager runs on the X11 display and tells the frames it gives
// windows. False on other platforms and on a bare X server.
bool WindowManagerTells();

// The frame the window manager says the window has, or will have; nothing
// while it has said nothing (and on other platforms).
std::optional<TFrameMargins> Told(const QWidget* window);

// Asks the window manager for the frame it will give the window, which is
// made but not mapped yet; the answer comes as the frame Told. False when no
// window manager answers such requests.
bool Request(const QWidget* window);

// The frame the window will get: told already, or asked for now and waited
// for at most timeoutMs.
std::optional<TFrameMargins> Ask(const QWidget* window, int timeoutMs);

// The work area the window manager says the desktop has (_NET_WORKAREA, of
// the first desktop, as Qt reads it): one rectangle for every monitor.
// Nothing on other platforms or while no window manager says one.
std::optional<TRect> WorkArea();
// From now on changed runs whenever the window manager changes the work
// area. Only the first call counts.
void WatchWorkArea(std::function<void()> changed);
}  // namespace FrameWatch
