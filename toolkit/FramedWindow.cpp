#include "FramedWindow.h"

#include "FrameWatch.h"
#include "Monitors.h"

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

void TFramedWindow::SetBounds(int left, int top, int width, int height)
{
    RefreshGuess();
    place_.SetOuter(Bounds(left, top, std::max(width, 0), std::max(height, 0)));
    TControl::SetBounds(left, top, width, height);
}

void TFramedWindow::SetClientWidth(int w)
{
    // Unconditional: the client size is kept by the window's place, not in a
    // field; writing the size it has moves nothing.
    RefreshGuess();
    place_.SetInnerSize({w, place_.Inner().Height()});
    const TRect b = place_.Outer();
    TControl::SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

void TFramedWindow::SetClientHeight(int h)
{
    // Unconditional: as SetClientWidth.
    RefreshGuess();
    // Whatever the window keeps between its frame and its client area (a
    // menu bar) stays too.
    place_.SetInnerSize({place_.Inner().Width(), h + (height() - ClientHeight())});
    const TRect b = place_.Outer();
    TControl::SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

void TFramedWindow::SetMinSize(int outerWidth, int outerHeight)
{
    minOuterWidth_ = outerWidth;
    minOuterHeight_ = outerHeight;
    ApplyMinSize();
}

void TFramedWindow::ApplyMinSize()
{
    // Qt's minimum is the widget's, whose area is the window without frame.
    const TSize inner = InnerMinimum({minOuterWidth_, minOuterHeight_}, FrameMargins());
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
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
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
    if (v) {
        PlaceOnShow();
        TControl::SetVisible(true);
        const bool mapping = !isVisible();
        const bool firstShow = mapping && !place_.FrameKnown();
        if (mapping && windowState_ != wsMaximized) {
            if (firstShow)
                FrameBeforeMapping();
            RefreshGuess();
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
        if (firstShow) {
            // Platforms that frame a window as it is made tell the frame now;
            // an X11 window manager tells it as it frames the window, by the
            // window's first exposure at the latest.
            if (!PlatformFrame().IsNull() && !FrameWatch::WindowManagerTells())
                LearnFrame();
            else if (!watchingExpose_ && windowHandle()) {
                watchingExpose_ = true;
                windowHandle()->installEventFilter(this);
            }
        }
        raise();
        activateWindow();
    } else {
        TControl::SetVisible(false);
        hide();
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
    if (!isWindow() || borderStyle_ == bsNoBorder)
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
    Guarded([this] { FrameArrived(); });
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
    if (o == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() && !place_.FrameKnown())
        Guarded([this] { LearnFrame(); });
    return TWinControl::eventFilter(o, e);
}

void TFramedWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange)
        Guarded([this] {
            stateChanged_ = true;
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

void TFramedWindow::SyncOuterBounds()
{
    const QRect g = geometry();
    place_.Reported(Bounds(g.x(), g.y(), g.width(), g.height()), isVisible());
    SyncBounds(place_.Outer());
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
