#include "Seams.h"

#include "FormGeometry.h"
#include "FrameWatch.h"
#include "Monitors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
TPoint RealCursorPos()
{
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

TSize RealScreenSize()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {800, 600};
    QSize sz = s->geometry().size();
    return {sz.width(), sz.height()};
}

TRect ToRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

std::vector<TMonitor> RealMonitors()
{
    std::vector<TMonitor> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Qt takes the window manager's work area in only while there is one
    // monitor, and keeps what it took when monitors come and go; each
    // monitor's work area is taken here as the part of it inside the
    // desktop's.
    const std::optional<TRect> desktop = FrameWatch::WorkArea();
    for (const QScreen* s : QGuiApplication::screens()) {
        const TRect bounds = ToRect(s->geometry());
        TRect area = ToRect(s->availableGeometry());
        if (desktop) {
            const TRect shared{std::max(bounds.Left, desktop->Left), std::max(bounds.Top, desktop->Top),
                               std::min(bounds.Right, desktop->Right), std::min(bounds.Bottom, desktop->Bottom)};
            if (shared.Width() > 0 && shared.Height() > 0)
                area = shared;
        }
        monitors.push_back({bounds, area, s == primary});
    }
    if (monitors.empty())
        monitors.push_back({Bounds(0, 0, 800, 600), Bounds(0, 0, 800, 600), true});
    return monitors;
}

// On a desktop of several monitors a box without a parent would open where
// the platform likes (the primary monitor, or the pointer's); it opens in the
// middle of the main window's monitor instead. On one monitor the platform's
// own centring stands.
void PlaceOnMainMonitor(QWidget& box)
{
    const std::vector<TMonitor> monitors = Seams::Monitors();
    if (monitors.size() < 2)
        return;
    box.adjustSize();
    const QSize size = box.frameGeometry().size();
    const TRect b = CentredIn({size.width(), size.height()}, Monitors::MainMonitor(monitors).WorkArea);
    box.move(b.Left, b.Top);
}

int RealMessageBox(const String& text, const String& caption, unsigned flags)
{
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setText(text);
    if ((flags & 0xF0) == MB_ICONWARNING)
        box.setIcon(QMessageBox::Warning);
    if (flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* retry = nullptr;
    if ((flags & 0xF) == MB_RETRYCANCEL) {
        retry = box.addButton(QMessageBox::Retry);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton((flags & MB_DEFBUTTON2) ? cancel : retry);
        box.setEscapeButton(cancel);
    } else {
        box.addButton(QMessageBox::Ok);
    }
    PlaceOnMainMonitor(box);
    // Whatever its buttons, a box that asks for the foreground comes up in
    // front and takes the keyboard, even while another program is active.
    if (flags & MB_SETFOREGROUND) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    if (!retry)
        return IDOK;
    return box.clickedButton() == retry ? IDRETRY : IDCANCEL;
}

void RealErrorReport(const String& message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok);
    PlaceOnMainMonitor(box);
    box.exec();
}

// A system timer ticks at its interval. Qt's default coarse timer may fire up to
// 5% away from it (5 ms of a 100 ms tick) to share wake-ups with other timers.
int RealStartTimer(QObject* target, int intervalMs) { return target->startTimer(intervalMs, Qt::PreciseTimer); }
}  // namespace

namespace Seams {
std::function<TPoint()> CursorPos = RealCursorPos;
std::function<TSize()> ScreenSize = RealScreenSize;
std::function<std::vector<TMonitor>()> Monitors = RealMonitors;
std::function<int(const String&, const String&, unsigned)> MessageBox = RealMessageBox;
std::function<void(const String&)> ErrorReport = RealErrorReport;
std::function<int(QObject*, int)> StartTimer = RealStartTimer;
}  // namespace Seams

int MessageBox(const String& text, const String& caption, unsigned flags)
{
    return Seams::MessageBox(text, caption, flags);
}

void ReportException(const std::exception& e) { Seams::ErrorReport(QString::fromStdString(e.what())); }

void Guarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(e);
    }
}
