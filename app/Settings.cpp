// The program's entry: no arguments, no settings; builds the main window from
// its stored layout and runs the message loop until the window closes.
#include "Application.h"
#include "PlatformChoice.h"
#include "Registration.h"
#include "Seams.h"
#include "template.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
bool HaveDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

QIcon ProgramIcon()
{
    // Read as the PNG it is: left to work out the format, the reader loads
    // every image plug-in, and the libraries behind them, to ask each one.
    QImageReader reader(QStringLiteral(":/assets/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
}  // namespace

int main(int argc, char** argv)
{
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "vx4800-settings: no display found; run it under Xvfb, e.g. xvfb-run -a vx4800-settings\n");
        return 1;
    }
    const QByteArray platform = ChoosePlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    TApplication app(argc, argv);
    if (IsWaylandPlatform(QGuiApplication::platformName()))
        std::fputs(WaylandLimitsNotice(), stderr);
    // No application display name: Qt would append it to every window title
    // on X11, and a title is the window's caption alone.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vx4800-settings"));
    RegisterSetupControls();
    std::unique_ptr<TMainForm> form;
    try {
        form = std::make_unique<TMainForm>(nullptr);
    } catch (const std::exception& e) {
        ReportException(e);
        return 1;
    }
    app.SetMainForm(form.get());
    int rc = app.Run();
    form.reset();
    return rc;
}
