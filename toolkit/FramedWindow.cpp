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
    return frameKnown_ ? PlatformFrame() : KnownFrames().Guess(ToolStyle());
}

void TFramedWindow::PlaceWindow()
{
    placing_ = true;
    const TRect inner = InnerRect(BoundsRect(), FrameMargins());
    setGeometry(inner.Left, inner.Top, inner.Width(), inner.Height());
    placing_ = false;
    LayoutClient();
}

void TFramedWindow::SetBounds(int left, int top, int width, int height)
{
    // Only a new outer size makes the outer size the one to keep; a move
    // (placing the window on its first show) leaves a client-sized window so.
    if (width != Width() || height != Height())
        clientSized_ = false;
    TControl::SetBounds(left, top, width, height);
}

void TFramedWindow::SetClientWidth(int w)
{
    SetWidth(w + FrameExtra().Width);
    clientSized_ = true;
}

void TFramedWindow::SetClientHeight(int h)
{
    // Whatever the window keeps between its frame and its client area (a
    // menu bar) stays too.
    SetHeight(h + FrameExtra().Height + (height() - ClientHeight()));
    clientSized_ = true;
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
    if (Change(borderStyle_, v))
        ApplyWindowFlags();
}

void TFramedWindow::SetFormStyle(Tk::TFormStyle v)
{
    if (Change(formStyle_, v))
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
        const bool firstShow = !frameKnown_ && !isVisible();
        if (windowState_ == wsMaximized && !isVisible()) {
            if (!frameKnown_) {
                restorePending_ = true;
                normalBounds_ = BoundsRect();
            }
            showMaximized();
        } else {
            placing_ = !frameKnown_;
            if (!frameKnown_ && position_ == poDefaultPosOnly && !CentreArea())
                setAttribute(Qt::WA_Moved, false);  // leave the first place to the window system
            show();
            placing_ = false;
        }
        if (firstShow) {
            // Platforms that frame a window as it is made tell the frame now;
            // an X11 window manager tells it by the window's first exposure.
            if (!PlatformFrame().IsNull())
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
    if (!windowHandle() || !windowHandle()->handle())
        create();
}

void TFramedWindow::LearnFrame()
{
    if (frameKnown_)
        return;
    const TFrameMargins guess = FrameMargins();
    frameKnown_ = true;
    FrameWatch::Start([](QWidget* window) {
        if (auto* framed = qobject_cast<TFramedWindow*>(window))
            Guarded([framed] { framed->FrameChanged(); });
    });
    const TFrameMargins real = PlatformFrame();
    const Tk::TWindowState state = WindowState();
    if (state != wsMinimized)
        KnownFrames().Learn(state == wsMaximized ? TFrameKind::Maximized
                            : ToolStyle()        ? TFrameKind::Tool
                                                 : TFrameKind::Normal,
                            real);
    if (state != wsNormal) {
        // Maximized: the window system's size is the one to keep; take it now
        // that it can be measured against the real frame.
        ApplyMinSize();
        SyncOuterBounds();
        LayoutClient();
        return;
    }
    // Placed with a guessed frame: whatever was fixed from the guess is
    // worked out again from the real frame. The minimum goes out of the way
    // first, since one fixed with a thicker guess would hold the client area
    // larger than its contents asked for.
    setMinimumSize(0, 0);
    const bool keepClient = clientSized_;
    const TRect b = BoundsWithRealFrame({BoundsRect(), guess, real, keepClient, CentreArea()});
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
    clientSized_ = keepClient;
    PlaceWindow();  // the same outer bounds may need a new inner place
    Guarded([this] { FrameArrived(); });
    ApplyMinSize();
}

void TFramedWindow::FrameChanged()
{
    // The size arrived before the frame it goes with: measure again.
    if (frameKnown_ && !placing_ && isVisible()) {
        SyncOuterBounds();
        LayoutClient();
    }
}

void TFramedWindow::FixRestoredBounds()
{
    if (!restorePending_ || !frameKnown_ || WindowState() != wsNormal)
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
    if (o == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() && !frameKnown_)
        Guarded([this] { LearnFrame(); });
    return TWinControl::eventFilter(o, e);
}

void TFramedWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange && restorePending_ && WindowState() == wsNormal) {
        // The window manager restores the size it was first given, which had
        // no frame in it; the frame it tells for a maximized window need not
        // be the one it gives a restored window either, so wait until the
        // restore has been carried out.
        QTimer::singleShot(50, this, [this] { Guarded([this] { FixRestoredBounds(); }); });
    }
    TWinControl::changeEvent(e);
}

void TFramedWindow::SyncOuterBounds()
{
    const QRect g = geometry();
    SyncBounds(OuterRect(Bounds(g.x(), g.y(), g.width(), g.height()), FrameMargins()));
    if (frameKnown_ && isMaximized())
        maximizedBounds_ = BoundsRect();
}

void TFramedWindow::moveEvent(QMoveEvent*)
{
    // Until the frame is known, the window system's reports are measured
    // against a guess; the bounds the form was given stay the ones to keep.
    if (placing_ || (isVisible() && !frameKnown_))
        return;
    SyncOuterBounds();
}

void TFramedWindow::resizeEvent(QResizeEvent*)
{
    if (placing_)
        return;
    if (!isVisible() || frameKnown_)
        SyncOuterBounds();
    Guarded([this] { LayoutClient(); });
}
