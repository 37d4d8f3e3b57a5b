// The baseline for start-up figures: a bare Qt program of the settings
// program's shape that follows the same order of events. It opens a maximized
// main window with a menu bar; at the first moment the loop runs dry after
// that window's first paint it starts a 100 ms timer, which shows a second
// top-level window. With VX_EXIT_AFTER_PAINT set it quits once the second
// window has painted, printing the milliseconds from the entry point to each
// first paint.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
double ProcessMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double start = 0;
bool exitAfterPaint = false;

class Window : public QWidget {
public:
    explicit Window(QWidget* parent = nullptr) : QWidget(parent) {}
    bool painted = false;
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!painted) {
            painted = true;
            if (onFirstPaint)
                onFirstPaint();
        }
    }
};
}  // namespace

int main(int argc, char** argv)
{
    start = ProcessMs();
    exitAfterPaint = qEnvironmentVariableIsSet("VX_EXIT_AFTER_PAINT");
    QApplication app(argc, argv);
    QMainWindow w;
    auto* client = new Window;
    w.setCentralWidget(client);
    w.setWindowTitle(QStringLiteral("Baseline"));
    for (const char* title : {"&File", "&Settings", "&Options", "&Help"})
        w.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));

    Window second;
    second.setWindowTitle(QStringLiteral("Second"));
    second.resize(390, 177);
    second.onFirstPaint = [] {
        if (!exitAfterPaint)
            return;
        std::printf("second-window-paint-ms %.3f\n", ProcessMs() - start);
        QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    };

    bool idleSeen = false;
    client->onFirstPaint = [] {
        if (exitAfterPaint)
            std::printf("first-paint-ms %.3f\n", ProcessMs() - start);
        // The loop may have run dry before the exposure; wake it once more.
        QTimer::singleShot(0, qApp, [] {});
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [&] {
        if (idleSeen || !client->painted)
            return;
        idleSeen = true;
        // Precise, as the program's: a coarse timer may fire up to 5 % early or late.
        QTimer::singleShot(100, Qt::PreciseTimer, &second, [&second] { second.show(); });
    });
    w.showMaximized();
    return app.exec();
}
