/*
 * Decides from the caller's environment values alone, reading none itself; main asks before it
 * constructs the application, then tests the name Qt reports.
 */
#include "PlatformChoice.h"

QByteArray ChoosePlatform(const QByteArray& userPlatform, const QByteArray& waylandDisplay, const QByteArray& display)
{
    if (!userPlatform.isEmpty())
        return {};
    // Tested before Wayland, so ":0" together with "wayland-0" gives "xcb".
    if (!display.isEmpty())
        return "xcb";
    // No X display: Qt would try X11 first unless the session says Wayland.
    if (!waylandDisplay.isEmpty())
        return "wayland";
    return {};
}

// A prefix test, so "wayland-egl" counts as well as "wayland".
bool IsWaylandPlatform(const QString& platformName) { return platformName.startsWith(QLatin1String("wayland")); }

const char* WaylandLimitsNotice()
{
    return "vx4800-settings: running as a Wayland client. Wayland lets no program place its own\n"
           "windows or read the pointer's position, so here popups do not open beside their circles,\n"
           "the help window is not centred on the main window, and a popup does not close when the\n"
           "pointer leaves it. With an X display (XWayland) the program uses it and all of this works.\n";
}
