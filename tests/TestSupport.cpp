/*
 * Swaps the Seams hooks for lambdas that read from and write to one shared log, and keeps the
 * original hooks so that they can be put back. The originals are captured once, before the first
 * swap. Each install also empties the log, so a test sets its cursor, monitors or next answer
 * after its SetUp. The remaining helpers register the control classes, paste through the clipboard
 * and pump Qt's event queue.
 */
#include "TestSupport.h"

#include "Registration.h"
#include "ToolkitRegistration.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

void RegisterAllClasses()
{
    RegisterToolkitClasses();
    RegisterSetupControls();
}

// The recorders call this each time instead of holding a copy, so values a test writes here take
// effect at the next call.
SeamLog& Seam()
{
    static SeamLog log;
    return log;
}

namespace {
// The services the program starts with.
struct TServices {
    std::function<TPoint()> cursorPos;
    std::function<TSize()> screenSize;
    std::function<std::vector<TMonitor>()> monitors;
    std::function<int(const String&, const String&, unsigned)> messageBox;
    std::function<void(const String&)> errorReport;
    std::function<int(QObject*, int)> startTimer;
};

// Taken at the first call, which comes before any recorder is installed.
const TServices& RealServices()
{
    static const TServices real{Seams::CursorPos,  Seams::ScreenSize,  Seams::Monitors,
                                Seams::MessageBox, Seams::ErrorReport, Seams::StartTimer};
    return real;
}
}  // namespace

void InstallRealServices()
{
    const TServices& real = RealServices();
    Seams::CursorPos = real.cursorPos;
    Seams::ScreenSize = real.screenSize;
    Seams::Monitors = real.monitors;
    Seams::MessageBox = real.messageBox;
    Seams::ErrorReport = real.errorReport;
    // InstallRecorders leaves this hook alone, so a test that replaced it is not put right by the
    // next SetUp.
    Seams::StartTimer = real.startTimer;
}

static void InstallRecorders()
{
    RealServices();  // before the first recorder replaces them
    Seam() = SeamLog{};
    Seams::CursorPos = [] { return Seam().cursor; };
    Seams::ScreenSize = [] { return Seam().screen; };
    Seams::Monitors = [] {
        if (!Seam().monitors.empty())
            return Seam().monitors;
        const TRect whole = Bounds(0, 0, Seam().screen.Width, Seam().screen.Height);
        return std::vector<TMonitor>{{whole, whole, true}};
    };
    Seams::ErrorReport = [](const String& m) { Seam().errors << m; };
    Seams::MessageBox = [](const String& text, const String& caption, unsigned flags) {
        // Caption and text go in through one arg call, so a "%2" inside the caption is not
        // mistaken for the text's place.
        Seam().boxes << QStringLiteral("%1|%2|%3").arg(caption, text).arg(flags);
        return Seam().nextAnswer;
    };
}

// Runs once before the first test, which covers plain TEST cases that have no SeamTest fixture.
void SeamEnvironment::SetUp() { InstallRecorders(); }
void SeamTest::SetUp() { InstallRecorders(); }
void SeamTest::TearDown() {}

void PasteInto(QLineEdit* line, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(line, QKeySequence::Paste);
}

void ProcessEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        // processEvents alone does not deliver deferred deletes, so they are sent explicitly. The
        // loop tests the time last, so ms = 0 still makes one round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is checked before the clock, so one that already holds returns true without
    // running any events.
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
