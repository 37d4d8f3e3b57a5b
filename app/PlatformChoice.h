// Which windowing platform the program runs on. Wayland lets no program place
// its own top-level windows or read the pointer's screen position, and popups
// beside their circles, the centred help window and close-on-leave need both.
// So where an X display exists (XWayland on a Wayland desktop) the program
// runs on X11, unless the user chose a platform; with Wayland alone it runs
// there and says once what will not work.
#pragma once

#include <QByteArray>
#include <QString>

// The platform to ask Qt for, given the environment's QT_QPA_PLATFORM,
// WAYLAND_DISPLAY and DISPLAY (empty when unset); empty leaves Qt's own choice.
QByteArray ChoosePlatform(const QByteArray& userPlatform, const QByteArray& waylandDisplay, const QByteArray& display);

// Whether Qt's platform name is a Wayland one.
bool IsWaylandPlatform(const QString& platformName);

// The one warning the program prints on standard error under Wayland.
const char* WaylandLimitsNotice();
