/*
 * Swaps the global service hooks for recorders that write to one shared log, and drives widgets by
 * pumping Qt events until something has happened. The original hooks are captured once, before any
 * recorder goes in, so they can be put back later. Test set-up clears the log and installs the
 * recorders; tests then set the log's inputs and read what it recorded. The menu, popup and paint
 * helpers find or watch live widgets, and the paint counter relies on the same bounded wait.
 */
#include "TestSupport.h"

#include "Button.h"
#include "MainMenu.h"
#include "Memo.h"
#include "PopupForm.h"
#include "Registration.h"
#include "ToolkitRegistration.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <QWindow>

void RegisterAllClasses()
{
    RegisterToolkitClasses();
    RegisterSetupControls();
}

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
    // The order must follow the members of TServices, as the values are matched by position.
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
    Seams::StartTimer = real.startTimer;
}

static void InstallRecorders()
{
    RealServices();  // before the first recorder replaces them
    // The log is emptied in place, so references to it stay good. The recorders look it up at each
    // call, so a cursor or screen set later in a test takes effect at once.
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
        // The caption is logged first although the hook receives the text first: text "Quit?",
        // caption "Setup" and flags 4 give "Setup|Quit?|4".
        Seam().boxes << QStringLiteral("%1|%2|%3").arg(caption, text).arg(flags);
        return Seam().nextAnswer;
    };
}

// Runs once before the first test, so plain tests without the SeamTest fixture meet recorders too.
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
        // Outside a running event loop, processEvents leaves deleteLater objects waiting, so their
        // deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The deadline is looked at only after the condition has failed, so a last pass that
        // fulfils it late still counts as success.
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace {
template <typename T>
T* PartOf(const TPopupForm* popup, const char* name)
{
    // A null popup, an unknown name and a part of another type all give null.
    return popup ? dynamic_cast<T*>(popup->FindComponent(QString::fromLatin1(name))) : nullptr;
}
}  // namespace

TButton* PreviousButtonOf(const TPopupForm* popup) { return PartOf<TButton>(popup, "PreviousButton"); }
TButton* NextButtonOf(const TPopupForm* popup) { return PartOf<TButton>(popup, "NextButton"); }
TMemo* StatusMemoOf(const TPopupForm* popup) { return PartOf<TMemo>(popup, "StatusMemo"); }

QAction* ActionOf(const TMenuItem* item)
{
    QStringList path;
    // Stops before the topmost item, which has no parent, so Exit under File gives "File", "Exit".
    // A null or topmost item leaves the path empty and finds nothing.
    for (const TMenuItem* i = item; i && i->Parent(); i = i->Parent())
        path.prepend(i->Caption());
    for (QWidget* w : QApplication::allWidgets()) {
        auto* bar = qobject_cast<QMenuBar*>(w);
        if (!bar)
            continue;
        QList<QAction*> actions = bar->actions();
        QAction* found = nullptr;
        for (const QString& caption : path) {
            auto it = std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == caption; });
            found = it == actions.end() ? nullptr : *it;
            if (!found)
                break;
            // An entry without a submenu leaves an empty list, so a longer path fails at its next
            // caption.
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
        }
        if (found)
            return found;
    }
    return nullptr;
}

TPaintCounter::TPaintCounter(QWidget* widget) : widget_(widget)
{
    QWidget* window = widget->window();
    if (!window->isVisible())
        window->show();
    EXPECT_TRUE(WaitUntil([widget] { return widget->isVisible(); })) << "the widget never showed";
    // Paints still due from showing the window are taken in by the reading that follows, then
    // dropped by the reset to zero.
    widget->installEventFilter(this);
    (*this)();
    paints_ = 0;
}

TPaintCounter::~TPaintCounter() = default;

// Qt paints what was asked for when the platform next lets the window
// update. A reading asks for one pixel of the widget that nothing covers to be
// painted as well, and waits for that pixel: every repaint asked before it is
// carried out in the same pass. A paint of no more than that pixel is the
// reading's own, not counted.
int TPaintCounter::operator()()
{
    const QRegion shown = widget_->visibleRegion();
    if (shown.isEmpty()) {
        ADD_FAILURE() << "nothing of the widget shows, so it cannot be painted";
        return paints_;
    }
    sentinel_ = QRect(shown.begin()->topLeft(), QSize(1, 1));
    // Cleared before the update, or the previous reading's paint would end the wait at once.
    sentinelPainted_ = false;
    widget_->update(sentinel_);
    EXPECT_TRUE(WaitUntil([this] { return sentinelPainted_; })) << "the widget was never painted";
    return paints_;
}

bool TPaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_ || event->type() != QEvent::Paint)
        return false;
    const QRegion region = static_cast<QPaintEvent*>(event)->region();
    if (region.contains(sentinel_))
        sentinelPainted_ = true;
    // Qt merges pending updates: a full repaint arrives together with the pixel as one larger
    // region, which both ends the wait and counts once.
    if (region != QRegion(sentinel_))
        ++paints_;
    // False lets the event go on, so the widget still paints itself.
    return false;
}
