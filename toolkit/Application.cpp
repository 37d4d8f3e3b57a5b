#include "Application.h"

#include "Accessibility.h"
#include "DisplayGuard.h"
#include "Form.h"
#include "IconPixels.h"
#include "Seams.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <QTimer>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <future>

TApplication* Application = nullptr;

namespace {
// The font configuration being read ahead, until the application object
// waits for it (or the program ends: a future made by std::async waits too).
std::future<void>& FontConfigurationAhead()
{
    static std::future<void> ahead;
    return ahead;
}
}  // namespace

void TApplication::ReadFontConfigurationAhead()
{
    // Font configuration is read once per process, whichever thread asks
    // first (the library guards its own start); the first text needs it, and
    // reading it takes as long as the display connection's round trips.
    if (std::future<void>& ahead = FontConfigurationAhead(); !ahead.valid())
        ahead = std::async(std::launch::async, [] { FcInit(); });
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

namespace {
// The argument count, once Qt's messages are held for the connection and
// GTK's accessibility bridge is kept off. Debian's GTK platform theme for Qt
// (which Qt takes on GNOME and other GTK desktops when it is installed, or
// when QT_QPA_PLATFORMTHEME asks for it) starts GTK inside the program, and
// GTK's own bridge would show screen readers a second, empty application of
// the program's name beside the one Qt's bridge serves. The program has no
// GTK window for it to serve; Qt's bridge does not read the variable.
int& BeforeConnecting(int& argc, char** argv)
{
    TApplication::PrepareEnvironment();
    HoldQtMessages(argc > 0 ? argv[0] : nullptr);
    return argc;
}

// With GTK's platform theme, Qt takes GTK's font for every text the program
// gives no font of its own (the menus, message boxes, a field's context
// menu); without it, Qt's own themes for the same desktops give "Sans Serif"
// at 9 points. The program looks the same whether the theme is installed or
// not: with GTK in the process (only that theme brings it) the font is Qt's.
void KeepQtsOwnFont()
{
    void* gtk = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!gtk)
        return;
    dlclose(gtk);
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(BeforeConnecting(argc, argv), argv)
{
    ReleaseQtMessages();
    KeepQtsOwnFont();
    Application = this;
    TFormHost::SetCurrent(this);
    if (std::future<void>& ahead = FontConfigurationAhead(); ahead.valid())
        ahead.get();
    setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { Guarded([this] { Idle(); }); });
    connect(this, &QApplication::focusChanged, this,
            [this](QWidget* o, QWidget* n) { Guarded([&] { FocusChanged(o, n); }); });
    Accessibility::Install();
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
    if (TFormHost::Current() == this)
        TFormHost::SetCurrent(nullptr);
}

void TApplication::RequestPlatform(const QByteArray& name)
{
    if (!name.isEmpty())
        qputenv("QT_QPA_PLATFORM", name);
}

void TApplication::PrepareEnvironment() { qputenv("NO_AT_BRIDGE", "1"); }

String TApplication::PlatformName() { return QGuiApplication::platformName(); }

std::optional<QByteArray> TApplication::ReadResource(const String& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void TApplication::SetIconResource(const String& pixelsPath)
{
    // Unconditional: the icon lives in Qt's application object, and the
    // program sets it once, at start-up.
    // The pixels are ready-made at build time (IconPixels.h) and read in
    // place: decompressing a PNG here would hold up the main window
    // (docs/PERFORMANCE.md has the figures).
    const QResource resource(pixelsPath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        qWarning("%s: no uncompressed icon resource", qPrintable(pixelsPath));
        return;
    }
    const std::optional<QImage> image = IconPixels::Read(resource.data(), resource.size());
    if (!image) {
        qWarning("%s: not an icon pixel file", qPrintable(pixelsPath));
        return;
    }
    setWindowIcon(QIcon(QPixmap::fromImage(*image)));
}

void TApplication::SetDesktopFileName(const String& name)
{
    // Unconditional: the name lives in Qt's application object, which only
    // stores it.
    setDesktopFileName(name);
}

void TApplication::QueueCall(QObject* context, std::function<void()> call)
{
    QTimer::singleShot(0, context, [call = std::move(call)] { Guarded(call); });
}

TForm* TApplication::MainForm() const { return mainForm_.data(); }

void TApplication::SetMainForm(TForm* form) { Change(mainForm_, QPointer<TForm>(form)); }

TRect TApplication::MainFormFrame() const
{
    if (!mainForm_)
        return {};
    const QRect g = mainForm_->frameGeometry();
    return Bounds(g.x(), g.y(), g.width(), g.height());
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->ShowWindow();
    running_ = true;
    const int code = exec();
    running_ = false;
    return code;
}

void TApplication::Terminate()
{
    // Not quit(): it first asks every window to close, and the popups and
    // secondary windows refuse (closing only hides them), so with one of them
    // open the program would go on running. Ending the loop is what Exit
    // means; outside the loop there is nothing to end (and exit() would make
    // every later loop return at once).
    if (running_)
        exit(0);
}

void TApplication::FormPainted(TForm* form)
{
    // The loop may have run dry before the window was exposed; make sure it
    // wakes once more so the idle handler sees the painted window.
    if (form == mainForm_)
        QTimer::singleShot(0, this, [] {});
}

void TApplication::Idle()
{
    if (inIdle_ || !OnIdle || !mainForm_ || !mainForm_->PaintedOnce())
        return;
    inIdle_ = true;
    bool done = true;
    TIdleEvent handler = OnIdle;  // the handler may replace itself
    Guarded([&] { handler(this, done); });
    inIdle_ = false;
    if (!done)
        QTimer::singleShot(0, this, [] {});
}

void TApplication::HandleException(const std::exception& e) { ReportException(e); }

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Opaque controls that cover a window's whole client area (the
        // photograph on a small screen) keep Qt from painting the client
        // area itself, so any paint inside the window counts as the window's
        // paint.
        if (event->type() == QEvent::Paint && receiver->isWidgetType())
            if (auto* form = dynamic_cast<TForm*>(static_cast<QWidget*>(receiver)->window()))
                form->NotePainted();
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
        return false;
    }
}

void TApplication::FocusChanged(QWidget*, QWidget* now)
{
    // Qt moved the focus (a click, Tab): find the control that holds the new
    // focus widget and make it its form's focused control.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        auto* c = qobject_cast<TWinControl*>(w);
        if (!c)
            continue;
        if (TForm* f = c->ParentForm(); f && f != c)
            f->FocusControl(c);
        return;
    }
}
