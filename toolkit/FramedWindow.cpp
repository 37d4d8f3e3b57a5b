#include "FramedWindow.h"

#include "FrameWatch.h"
#include "Monitors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TFramedWindow::TFramedWindow(TComponent* owner) : TWinControl(owner)
{
    setWindowFlags(Qt::Window);
    setFocusPolicy(Qt::NoFocus);
}

TFrameGuesses& TFramedWindow::KnownFrames()
{
    static TFrameGuesses frames;
    return frames;
}

bool TFramedWindow::ToolStyle() const { return borderStyle_ == bsSizeToolWin || borderStyle_ == bsToolWindow; }

TFrameMargins TFramedWindow::PlatformFrame() const
{
    const QWindow* w = windowHandle();
    if (!w || !w->handle())
        return {};
    const QMargins m = w->frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

TFrameMargins TFramedWindow::FrameMargins() const
{
    if (!isWindow() || borderStyle_ == bsNoBorder)
        return {};
    if (place_.FrameKnown())
        return place_.Frame();
    return KnownFrames().Guess(ToolStyle());
}

TFrameKind TFramedWindow::Kind() const
{
    if (WindowState() == wsMaximized)
        return TFrameKind::Maximized;
    return ToolStyle() ? TFrameKind::Tool : TFrameKind::Normal;
}

void TFramedWindow::RefreshGuess()
{
    if (place_.FrameKnown())
        return;
    place_.GuessFrame(FrameMargins());
    SyncBounds(place_.Outer());
}

void TFramedWindow::PlaceWindow()
{
    placing_ = true;
    const TRect inner = isWindow() ? place_.Inner() : BoundsRect();
    setGeometry(inner.Left, inner.Top, inner.Width(), inner.Height());
    placing_ = false;
    LayoutClient();
}

void TFramedWindow::Refit()
{
    const TRect b = place_.Outer();
    const bool same = b == BoundsRect();
    TControl::SetBounds(b.Left, b.Top, b.Width(), b.Height());
    if (same)
        PlaceWindow();  // the frame may have changed round the same outer rectangle
}

void TFramedWindow::SetBounds(int left, int top, int width, int height)
{
    // The size is compared with the one the caller saw: a move that keeps
    // the size keeps what the size was kept as (a client size, the user's).
    const TSize seen{Width(), Height()};
    place_.SetSystemSized(isVisible() && WindowState() != wsNormal);
    RefreshGuess();
    if (TSize{std::max(width, 0), std::max(height, 0)} == seen)
        place_.MoveTo({left, top});
    else
        place_.SetOuter(Bounds(left, top, std::max(width, 0), std::max(height, 0)));
    Refit();
}

void TFramedWindow::SetClientWidth(int w)
{
    // Unconditional: the client size is kept by the window's place, not in a
    // field; writing the size it has moves nothing.
    RefreshGuess();
    place_.SetInnerSize({w, place_.KeptInner().Height});
    Refit();
}

void TFramedWindow::SetClientHeight(int h)
{
    // Unconditional: as SetClientWidth.
    RefreshGuess();
    // Whatever the window keeps between its frame and its client area (a
    // menu bar) stays too.
    place_.SetInnerSize({place_.KeptInner().Width, h + (height() - ClientHeight())});
    Refit();
}

void TFramedWindow::SetMinSize(int outerWidth, int outerHeight, bool atLeastLayoutSize)
{
    RefreshGuess();
    place_.SetMinimum({outerWidth, outerHeight}, atLeastLayoutSize);
    Refit();
    ApplyMinSize();
}

void TFramedWindow::KeepOn(TPoint wanted, const TRect& area)
{
    RefreshGuess();
    place_.KeepOn(wanted, area);
    Refit();
}

void TFramedWindow::ApplyMinSize()
{
    // Qt's minimum is the widget's, whose area is the window without frame.
    const TSize inner = place_.MinimumInner();
    setMinimumSize(inner.Width, inner.Height);
}

void TFramedWindow::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    // Without CustomizeWindowHint Qt leaves the buttons to the window
    // manager, which gives a tool window minimize and maximize boxes too and
    // so leaves its narrow title bar little room for the caption.
    if (ToolStyle())
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else if (borderStyle_ == bsDialog)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else if (borderStyle_ == bsNoBorder)
        flags = Qt::Window | Qt::FramelessWindowHint;
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TFramedWindow::SetBorderStyle(Tk::TFormBorderStyle v)
{
    if (!Change(borderStyle_, v))
        return;
    ApplyWindowFlags();
}

void TFramedWindow::SetFormStyle(Tk::TFormStyle v)
{
    if (!Change(formStyle_, v))
        return;
    ApplyWindowFlags();
}

Tk::TWindowState TFramedWindow::WindowState() const
{
    if (isVisible()) {
        if (isMaximized())
            return wsMaximized;
        if (isMinimized())
            return wsMinimized;
        return wsNormal;
    }
    return windowState_;
}

void TFramedWindow::SetWindowState(Tk::TWindowState v)
{
    // Unconditional: the user or the window manager may have changed the
    // shown window's state since it was last written.
    windowState_ = v;
    if (!isVisible())
        return;
    if (v == wsMaximized)
        showMaximized();
    else if (v == wsMinimized)
        showMinimized();
    else
        showNormal();
}

void TFramedWindow::PlaceOnShow()
{
    if (isVisible())
        return;  // shown already: it is only brought to the front
    RefreshGuess();
    const bool first = !shownOnce_;
    shownOnce_ = true;
    const std::optional<TRect> area = CentreArea();
    if (!area)
        return;
    // A centred window is centred at every showing. One whose first place the
    // window system chose stays where it was left, unless the main window has
    // since gone to another monitor.
    if (position_ == poDefaultPosOnly && !first) {
        const std::vector<TMonitor> monitors = Seams::Monitors();
        if (MonitorOf(monitors, BoundsRect()) == Monitors::MainMonitor(monitors))
            return;
    }
    const TRect b = CentredIn({Width(), Height()}, *area);
    place_.MoveTo({b.Left, b.Top});
    Refit();
}

std::optional<TRect> TFramedWindow::CentreArea() const
{
    const std::vector<TMonitor> monitors = Seams::Monitors();
    if (position_ == poMainFormCenter || position_ == poOwnerFormCenter)
        if (const TControl* around = CentredOn(); around && around != this)
            return around->BoundsRect();
    if (position_ == poScreenCenter || position_ == poMainFormCenter || position_ == poOwnerFormCenter)
        return Monitors::MainMonitor(monitors).Bounds;
    if (position_ == poDefaultPosOnly && monitors.size() > 1)
        return Monitors::MainMonitor(monitors).WorkArea;
    return std::nullopt;
}

void TFramedWindow::SetVisible(bool v)
{
    // Unconditional: showing a window that shows brings it to the front and
    // activates it, and hiding a hidden one tells its place it is withdrawn.
    if (v) {
        PlaceOnShow();
        TControl::SetVisible(true);
        const bool mapping = !isVisible();
        const bool firstShow = mapping && !place_.FrameKnown();
        if (mapping) {
            StartMonitorWatch();
            place_.Show();
            awaitingMap_ = true;
        }
        if (mapping && windowState_ != wsMaximized) {
            if (firstShow)
                FrameBeforeMapping();
            RefreshGuess();
            // Inside a monitor's work area, when the monitors or their work
            // areas changed while the window was hidden.
            if (keptFor_ != MonitorsSeen()) {
                keptFor_ = MonitorsSeen();
                const std::vector<TMonitor> monitors = Seams::Monitors();
                if (place_.KeepInsideMonitors(monitors, Monitors::MainMonitor(monitors).WorkArea))
                    SyncBounds(place_.Outer());
            }
            // Back to the very rectangle it left, or was given while hidden:
            // the window system may have moved a hidden window (some window
            // managers put a withdrawn window's own area where its frame
            // stood).
            PlaceWindow();
        }
        if (windowState_ == wsMaximized && mapping) {
            if (!place_.FrameKnown()) {
                restorePending_ = true;
                normalBounds_ = BoundsRect();
            }
            showMaximized();
        } else {
            placing_ = !place_.FrameKnown();
            if (!place_.FrameKnown() && position_ == poDefaultPosOnly && !CentreArea()) {
                setAttribute(Qt::WA_Moved, false);  // leave the first place to the window system
                place_.LeaveFirstPlaceToSystem();
            }
            show();
            placing_ = false;
        }
        // The window is mapped by its first exposure; an X11 window manager
        // tells its frame by then at the latest.
        if (mapping && windowHandle() && watched_ != windowHandle()) {
            watched_ = windowHandle();
            watched_->installEventFilter(this);
        }
        // Platforms that frame a window as it is made tell the frame now.
        if (firstShow && !PlatformFrame().IsNull() && !FrameWatch::WindowManagerTells())
            LearnFrame();
        raise();
        activateWindow();
    } else {
        TControl::SetVisible(false);
        hide();
        place_.Hide();
        awaitingMap_ = false;
    }
}

void TFramedWindow::HandleNeeded()
{
    if (windowHandle() && windowHandle()->handle())
        return;
    create();
    // A window made ahead of its showing asks for its frame now, so the
    // answer is there when it is shown.
    if (NeedsFrameAnswer()) {
        StartFrameWatch();
        FrameWatch::Request(this);
    }
}

bool TFramedWindow::NeedsFrameAnswer() const
{
    // A window of the same kind framed before tells the frame best: a window
    // manager may answer for a kind of window other than this one.
    return isWindow() && borderStyle_ != bsNoBorder && !place_.FrameKnown() && windowState_ != wsMaximized &&
           !KnownFrames().Of(ToolStyle() ? TFrameKind::Tool : TFrameKind::Normal);
}

void TFramedWindow::FrameBeforeMapping()
{
    StartFrameWatch();
    if (!NeedsFrameAnswer())
        return;
    HandleNeeded();
    if (std::optional<TFrameMargins> told = FrameWatch::Ask(this, kFrameAnswerMs))
        ApplyFrame(*told);
}

void TFramedWindow::StartFrameWatch()
{
    FrameWatch::Start([](QWidget* window) {
        if (auto* framed = qobject_cast<TFramedWindow*>(window))
            Guarded([framed] { framed->FrameChanged(); });
    });
}

void TFramedWindow::LearnFrame()
{
    if (place_.FrameKnown())
        return;
    StartFrameWatch();
    if (FrameWatch::WindowManagerTells()) {
        // It tells by a property, which may come after the exposure.
        if (std::optional<TFrameMargins> told = FrameWatch::Told(this))
            ApplyFrame(*told);
        return;
    }
    ApplyFrame(PlatformFrame());
}

void TFramedWindow::FrameChanged()
{
    if (std::optional<TFrameMargins> told = FrameWatch::Told(this))
        ApplyFrame(*told);
}

void TFramedWindow::ApplyFrame(const TFrameMargins& frame)
{
    // A frame told while the window is withdrawn is not its frame
    // (TWindowPlace): openbox tells 0,0,0,0 then.
    if (!isWindow() || borderStyle_ == bsNoBorder || !place_.TakesFrames())
        return;
    const bool first = !place_.FrameKnown();
    if (!first && frame == place_.Frame())
        return;
    const Tk::TWindowState state = WindowState();
    if (state != wsMinimized)
        KnownFrames().Learn(Kind(), frame);
    const bool withState = stateChanged_;
    stateChanged_ = false;
    if (state != wsNormal || restorePending_ || (withState && !first)) {
        // The window system's size is the one to keep (maximized), or the
        // frame came with a change of state: measure the window again.
        place_.FrameNoted(frame);
        ApplyMinSize();
        SyncOuterBounds();
        LayoutClient();
        return;
    }
    // Placed with a guessed or an earlier frame: whatever was fixed from it
    // is worked out again. The minimum goes out of the way first, since one
    // fixed with a thicker frame would hold the client area larger than its
    // contents asked for.
    setMinimumSize(0, 0);
    place_.FrameTold(frame, CentreArea());
    SyncBounds(place_.Outer());
    PlaceWindow();
    ApplyMinSize();
}

void TFramedWindow::FixRestoredBounds()
{
    if (!restorePending_ || !place_.FrameKnown() || WindowState() != wsNormal)
        return;
    restorePending_ = false;
    TRect b = normalBounds_;
    // A centred window is centred on the monitor it was maximized on.
    if (position_ == poScreenCenter && maximizedBounds_.Width() > 0)
        b = CentredIn({b.Width(), b.Height()}, MonitorOf(Seams::Monitors(), maximizedBounds_).Bounds);
    if (BoundsRect() == b)
        return;
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

bool TFramedWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() && awaitingMap_)
        Guarded([this] { Exposed(); });
    return TWinControl::eventFilter(o, e);
}

void TFramedWindow::Exposed()
{
    awaitingMap_ = false;
    place_.Mapped();
    if (!place_.FrameKnown()) {
        LearnFrame();
        return;
    }
    // A frame the window manager told between the withdrawing and this
    // mapping did not count; the one it tells now does.
    if (FrameWatch::WindowManagerTells())
        FrameChanged();
}

void TFramedWindow::StartMonitorWatch()
{
    static bool started = false;
    if (started || !qGuiApp)
        return;
    started = true;
    // One pass for a burst of changes (a monitor removed changes the others'
    // geometry and every work area), once Qt has taken them all in.
    static bool queued = false;
    auto changed = [] {
        if (queued)
            return;
        queued = true;
        QTimer::singleShot(0, qGuiApp, [] {
            queued = false;
            Guarded(MonitorsChanged);
        });
    };
    auto watch = [changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, qGuiApp, changed);
        QObject::connect(screen, &QScreen::availableGeometryChanged, qGuiApp, changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [watch, changed](QScreen* screen) {
        watch(screen);
        changed();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, changed);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, changed);
    // Qt tells no change of the work area while there are several monitors.
    FrameWatch::WatchWorkArea(changed);
}

int& TFramedWindow::MonitorsSeen()
{
    static int changes = 0;
    return changes;
}

void TFramedWindow::MonitorsChanged()
{
    ++MonitorsSeen();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* framed = qobject_cast<TFramedWindow*>(w); framed && framed->isVisible())
            framed->KeepOnMonitors();
}

void TFramedWindow::KeepOnMonitors()
{
    keptFor_ = MonitorsSeen();
    const std::vector<TMonitor> monitors = Seams::Monitors();
    if (WindowState() == wsMaximized && place_.LostItsMonitor(monitors)) {
        // Its window manager left it maximized where its monitor was
        // (icewm): restored, moved onto the main window's monitor (the
        // primary, for the main window itself) and maximized there again.
        showNormal();
        place_.SetSystemSized(false);
        place_.KeepInsideMonitors(monitors, Monitors::MainMonitor(monitors).WorkArea);
        SyncBounds(place_.Outer());
        PlaceWindow();
        showMaximized();
        return;
    }
    if (WindowState() != wsNormal)
        return;  // maximized: the window manager fits it to its monitor
    if (place_.KeepInsideMonitors(monitors, Monitors::MainMonitor(monitors).WorkArea)) {
        SyncBounds(place_.Outer());
        PlaceWindow();
    }
}

void TFramedWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange)
        Guarded([this] {
            stateChanged_ = true;
            // Restored, the window's own place and size are in force again
            // until the window system reports where it put it.
            place_.SetSystemSized(WindowState() != wsNormal);
            if (ToolStyle() && (isMaximized() || isFullScreen()))
                RefuseMaximize();
            if (!restorePending_ || WindowState() != wsNormal)
                return;
            // The window manager restores the size it was first given, which
            // had no frame in it; the frame it tells for a maximized window
            // need not be the one it gives a restored window either, so wait
            // until the restore has been carried out.
            QTimer::singleShot(50, this, [this] { Guarded([this] { FixRestoredBounds(); }); });
        });
    TWinControl::changeEvent(e);
}

void TFramedWindow::RefuseMaximize()
{
    // A tool window asks for move, resize and close only (the motif hints
    // Qt writes). Window managers that honour that offer no maximize; those
    // that ignore the hint (KWin reads only whether a window can be resized,
    // openbox neither) maximize it anyway, and the window goes back to its
    // own place and size at once, once the state change has been taken in.
    QTimer::singleShot(0, this, [this] {
        Guarded([this] {
            if (!isVisible() || !(isMaximized() || isFullScreen()))
                return;
            // Its window manager gives it back the rectangle it had before,
            // and tells its frame again; the window measures itself then,
            // as after any change of state.
            showNormal();
        });
    });
}

void TFramedWindow::SyncOuterBounds()
{
    const QRect g = geometry();
    place_.SetSystemSized(WindowState() != wsNormal);
    const bool again = place_.Reported(Bounds(g.x(), g.y(), g.width(), g.height()));
    SyncBounds(place_.Outer());
    if (again)
        PlaceWindow();
    if (place_.FrameKnown() && isMaximized())
        maximizedBounds_ = BoundsRect();
}

void TFramedWindow::moveEvent(QMoveEvent*)
{
    // What the window system reports of a hidden window, or of one whose
    // frame is still a guess, is not a place to keep (TWindowPlace).
    if (!placing_)
        Guarded([this] { SyncOuterBounds(); });
}

void TFramedWindow::resizeEvent(QResizeEvent*)
{
    if (placing_)
        return;
    Guarded([this] {
        SyncOuterBounds();
        LayoutClient();
    });
}
