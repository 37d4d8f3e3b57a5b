// The program's entry: no arguments, no settings; builds the main window from
// its stored layout and runs the message loop until the window closes.
#include "Application.h"
#include "Picture.h"
#include "PlatformChoice.h"
#include "Registration.h"
#include "Seams.h"
#include "template.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {
bool HaveDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

// The variable's value, empty when it is not set.
QByteArray Environment(const char* name) { return QByteArray(std::getenv(name)); }
}  // namespace

int main(int argc, char** argv)
{
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "vx4800-settings: no display found; run it under Xvfb, e.g. xvfb-run -a vx4800-settings\n");
        return 1;
    }
    TApplication::RequestPlatform(
        ChoosePlatform(Environment("QT_QPA_PLATFORM"), Environment("WAYLAND_DISPLAY"), Environment("DISPLAY")));
    TApplication::PrepareEnvironment();
    // The heap, kept to what start-up needs (docs/PERFORMANCE.md has the
    // figures). One arena for every thread: the two read-ahead threads below
    // would each get one of their own, whose pages the main thread never
    // reuses once they are done. A fixed threshold for blocks handed back to
    // the system when freed: by default the first such block freed (the
    // window icon's copies, as the main window is made) raises the threshold
    // above itself, and the same copies for the next window then stay in the
    // heap, resident, after they are freed. No padding when the heap grows.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
    // Both are needed before the main window can show, and neither needs the
    // display: they run while the application connects to it.
    TApplication::ReadFontConfigurationAhead();
    TJPEGImage::DecodeAhead(QStringLiteral(":/assets/board.jpg"));
    // The program takes no arguments, and none reaches Qt either: its own
    // options (-platform, -display, -style, -qwindowtitle, -reverse, ...)
    // would change the program from outside, and only the environment picks
    // the platform. Qt sees the program's name alone and says nothing of
    // what else was given.
    char name[] = "vx4800-settings";
    char* qtArgv[] = {argc > 0 && argv[0] && *argv[0] ? argv[0] : name, nullptr};
    int qtArgc = 1;
    TApplication app(qtArgc, qtArgv);
    if (IsWaylandPlatform(TApplication::PlatformName()))
        std::fputs(WaylandLimitsNotice(), stderr);
    // No application display name: Qt would append it to every window title
    // on X11, and a title is the window's caption alone.
    app.SetIconResource(QStringLiteral(":/assets/icon.argb"));
    app.SetDesktopFileName(QStringLiteral("vx4800-settings"));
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
