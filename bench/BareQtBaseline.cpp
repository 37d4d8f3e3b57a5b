// The baseline for start-up figures: a bare Qt program that opens a maximized
// window with a menu bar and quits after its first complete paint when
// VX_EXIT_AFTER_PAINT is set, printing the milliseconds since process start.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
double ProcessMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

class Window : public QMainWindow {
public:
    double start = 0;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!painted && qEnvironmentVariableIsSet("VX_EXIT_AFTER_PAINT")) {
            painted = true;
            QTimer::singleShot(0, [this] {
                std::printf("first-paint-ms %.3f\n", ProcessMs() - start);
                QApplication::quit();
            });
        }
    }
};
}  // namespace

int main(int argc, char** argv)
{
    double start = ProcessMs();
    QApplication app(argc, argv);
    Window w;
    w.start = start;
    w.setWindowTitle(QStringLiteral("Baseline"));
    for (const char* title : {"&File", "&Settings", "&Options", "&Help"})
        w.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    w.showMaximized();
    return app.exec();
}
