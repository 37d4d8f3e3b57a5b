// Start-up, stage by stage: the program's own start (the steps of its
// entry point, app/Settings.cpp, kept in step with it by hand) with a clock
// read between the steps, on a real display. It quits once the help window
// has painted and prints one line per stage, in milliseconds since the
// process was started. The launcher passes that moment
// in VX_T0_NS (CLOCK_REALTIME nanoseconds, as `date +%s%N` gives it); without
// it the stages count from the entry point. Run under
// `valgrind --tool=callgrind` it writes one profile per stage, for instruction
// counts that other load on the machine does not disturb.
#include "Application.h"
#include "Form.h"
#include "HelpForm.h"
#include "Picture.h"
#include "Registration.h"
#include "SetupSupporter.h"
#include "template.h"

#include <QFile>
#include <QTimer>
#include <QWindow>

#include <malloc.h>
#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Stage {
    std::string name;
    double at;
    long residentKib;
    long peakKib;
};

// The process's resident memory now and its peak so far, from its own
// accounting: where in start-up the peak is reached.
std::pair<long, long> ResidentKib()
{
    long now = 0, peak = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "VmRSS: %ld", &now);
            std::sscanf(line, "VmHWM: %ld", &peak);
        }
        std::fclose(f);
    }
    return {now, peak};
}

double t0 = 0;
std::vector<Stage> stages;

// Under callgrind each stage also gets its own profile, ending at its mark.
void Mark(const char* name)
{
    const double at = NowMs() - t0;
    const auto [resident, peak] = ResidentKib();
    stages.push_back({name, at, resident, peak});
    CALLGRIND_DUMP_STATS_AT(name);
}

// Times whole event deliveries: the exposure that paints a window (every
// paint of its widgets happens inside it) and the support component's tick.
class StageApplication : public TApplication {
public:
    using TApplication::TApplication;
    TForm* help = nullptr;
    bool mainExposed = false;
    bool helpExposed = false;
    int widgets = 0, shown = 0, polished = 0;
    int mainPaints = 0;  // paint events inside the main window before the first idle
    bool idleSeen = false;

    bool notify(QObject* receiver, QEvent* event) override
    {
        QWindow* window = qobject_cast<QWindow*>(receiver);
        const bool expose = event->type() == QEvent::Expose && window && window->isExposed();
        TForm* main = MainForm();
        const bool mainWindow = expose && main && window == main->windowHandle();
        const bool helpWindow = expose && help && window == help->windowHandle();
        if (event->type() == QEvent::Paint && !idleSeen && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window() == main)
            ++mainPaints;
        if (mainWindow && !mainExposed)
            Mark("main window exposed, first paint begins");
        if (helpWindow && !helpExposed)
            Mark("help window exposed, first paint begins");
        const bool tick = event->type() == QEvent::Timer && help && !help->isVisible() && !helpExposed &&
                          receiver->inherits("TTickWindow");
        if (tick)
            Mark("the wait (help window prepared in it)");
        const bool result = TApplication::notify(receiver, event);
        if (tick && help->isVisible())
            Mark("tick: help window shown, waiting for its exposure");
        if (mainWindow && !mainExposed) {
            mainExposed = true;
            Mark("main window first paint done");
        }
        if (helpWindow && !helpExposed) {
            helpExposed = true;
            Mark("help window first paint done");
            CountWidgets();
            // exit, not quit: quit asks the windows first, and a form may
            // refuse to close.
            QTimer::singleShot(0, this, [] { QApplication::exit(0); });
        }
        return result;
    }

    void CountWidgets()
    {
        for (QWidget* w : QApplication::allWidgets()) {
            ++widgets;
            shown += w->isVisible() ? 1 : 0;
            polished += w->testAttribute(Qt::WA_WState_Polished) ? 1 : 0;
        }
    }
};

double JpegDecodeMs()
{
    QFile f(QStringLiteral(":/assets/board.jpg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    const double start = NowMs();
    const QImage image = DecodeJPEG(data);
    return image.isNull() ? -1 : NowMs() - start;
}
}  // namespace

int main(int argc, char** argv)
{
    const double mainAt = NowMs();
    const char* t0env = std::getenv("VX_T0_NS");
    t0 = t0env ? std::strtod(t0env, nullptr) / 1e6 : mainAt;
    Mark("process start to entry point (exec, library loading, static set-up)");

    TApplication::PrepareEnvironment();
    TApplication::ReadFontConfigurationAhead();
    TJPEGImage::DecodeAhead(QStringLiteral(":/assets/board.jpg"));
    StageApplication app(argc, argv);
    Mark("application object (display connection, platform plugin)");
    app.SetIconResource(QStringLiteral(":/assets/icon.argb"));
    app.SetDesktopFileName(QStringLiteral("vx4800-settings"));
    RegisterSetupControls();
    Mark("icon, class registration");

    auto form = std::make_unique<TMainForm>(nullptr);
    Mark("main window from its stored layout (widgets, JPEG)");
    const auto widgetsAfterLayout = QApplication::allWidgets().size();

    // Wraps the support component's one-time build, which FormCreate
    // installed as the idle handler.
    TIdleEvent build = app.OnIdle;
    app.OnIdle = [&](TObject* sender, bool& done) {
        app.idleSeen = true;
        Mark("first idle after the first paint");
        build(sender, done);
        Mark("support component built (title, help and support windows)");
        app.help = form->SetSup->HelpForm();
    };

    app.SetMainForm(form.get());
    // Quits even if a window never shows (a broken display, no window manager).
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "startup_stages: no help window within 120 s\n");
        QApplication::exit(1);
    });
    Mark("show requested");
    const int rc = app.Run();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const struct mallinfo2 heap = mallinfo2();
    form.reset();

    double last = 0;
    for (const Stage& s : stages) {
        std::printf("%8.2f %+8.2f  %s\n", s.at, s.at - last, s.name.c_str());
        last = s.at;
    }
    std::printf("resident memory at the end of each stage, and the peak so far (KiB):\n");
    for (const Stage& s : stages)
        std::printf("  %7ld %7ld  %s\n", s.residentKib, s.peakKib, s.name.c_str());
    std::printf("paint events in the main window before the first idle: %d\n", app.mainPaints);
    std::printf("widgets after the layout: %lld; with the help window up: %d, %d of them visible, %d polished\n",
                static_cast<long long>(widgetsAfterLayout), app.widgets, app.shown, app.polished);
    std::printf("JPEG decode alone (warm): %.2f ms\n", JpegDecodeMs());
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    // Free blocks the allocator holds inside its arenas count as resident
    // where they were touched: how much of the heap is not in use.
    std::printf("heap with the help window up: %zu KiB in use, %zu KiB free inside the arenas, %zu KiB in large "
                "blocks\n",
                heap.uordblks / 1024, heap.fordblks / 1024, heap.hblkhd / 1024);
    return rc;
}
