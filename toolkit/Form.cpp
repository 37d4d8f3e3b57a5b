#include "Form.h"

#include "Colors.h"
#include "LeaveWatch.h"
#include "MainMenu.h"
#include "Monitors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {
std::vector<TForm*>& FormList()
{
    static std::vector<TForm*> forms;
    return forms;
}

}  // namespace

const std::vector<TForm*>& TForm::Forms() { return FormList(); }

TFrameGuesses& TForm::KnownFrames()
{
    static TFrameGuesses frames;
    return frames;
}

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    FormList().push_back(this);
    setWindowFlags(Qt::Window);
    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 320, 240);
    ColorChanged();
}

TForm::~TForm()
{
    DestroyComponents();
    DetachChildren(client_);
    auto& forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

bool TForm::ToolStyle() const { return borderStyle_ == bsSizeToolWin || borderStyle_ == bsToolWindow; }

TFrameMargins TForm::PlatformFrame() const
{
    const QWindow* w = windowHandle();
    if (!w || !w->handle())
        return {};
    const QMargins m = w->frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

TFrameMargins TForm::FrameMargins() const
{
    if (!isWindow() || borderStyle_ == bsNoBorder)
        return {};
    return frameKnown_ ? PlatformFrame() : KnownFrames().Guess(ToolStyle());
}

TRect TForm::ClientRect() const { return {0, 0, client_->width(), client_->height()}; }

void TForm::PlaceWidget() { PlaceForm(); }

void TForm::PlaceForm()
{
    // The client area goes inside the frame (known or guessed), so the frame
    // stands where Left and Top say.
    placing_ = true;
    const TRect inner = InnerRect(BoundsRect(), FrameMargins());
    setGeometry(inner.Left, inner.Top, inner.Width(), inner.Height());
    placing_ = false;
    LayoutClient();
}

void TForm::LayoutClient()
{
    QMenuBar* bar = menu_ ? menu_->MenuBar() : nullptr;
    int barHeight = 0;
    if (bar && bar->parentWidget() == this) {
        barHeight = bar->heightForWidth(width());
        if (barHeight <= 0)
            barHeight = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), barHeight);
    }
    client_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    AlignControls();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    // Only a new outer size makes the outer size the one to keep; a move
    // (placing the window on its first show) leaves a client-sized window so.
    if (width != Width() || height != Height())
        clientSized_ = false;
    TControl::SetBounds(left, top, width, height);
}

void TForm::SetClientWidth(int w)
{
    SetWidth(w + FrameExtra().Width);
    clientSized_ = true;
}

void TForm::SetClientHeight(int h)
{
    SetHeight(h + FrameExtra().Height + (height() - client_->height()));
    clientSized_ = true;
}

void TForm::SetMinSize(int outerWidth, int outerHeight)
{
    minOuterWidth_ = outerWidth;
    minOuterHeight_ = outerHeight;
    ApplyMinSize();
}

void TForm::ApplyMinSize()
{
    // Qt's minimum is the widget's, whose area is the window without frame.
    const TSize inner = InnerMinimum({minOuterWidth_, minOuterHeight_}, FrameMargins());
    setMinimumSize(inner.Width, inner.Height);
}

void TForm::ApplyWindowFlags()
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

void TForm::SetBorderStyle(Tk::TFormBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(Tk::TFormStyle v)
{
    if (v == formStyle_)
        return;
    formStyle_ = v;
    ApplyWindowFlags();
}

Tk::TWindowState TForm::WindowState() const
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

void TForm::SetWindowState(Tk::TWindowState v)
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

void TForm::PlaceOnFirstShow()
{
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (const std::optional<TRect> area = CentreArea()) {
        const TRect b = CentredIn({Width(), Height()}, *area);
        SetBounds(b.Left, b.Top, b.Width(), b.Height());
    }
}

std::optional<TRect> TForm::CentreArea() const
{
    const std::vector<TMonitor> monitors = Seams::Monitors();
    if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        TForm* main = Host() ? Host()->MainForm() : nullptr;
        if (position_ == poOwnerFormCenter)
            if (auto* ownerForm = dynamic_cast<TForm*>(Owner()))
                main = ownerForm;
        if (main && main != this)
            return main->BoundsRect();
    }
    if (position_ == poScreenCenter || position_ == poMainFormCenter || position_ == poOwnerFormCenter)
        return Monitors::MainMonitor(monitors).Bounds;
    if (position_ == poDefaultPosOnly && monitors.size() > 1)
        return Monitors::MainMonitor(monitors).WorkArea;
    return std::nullopt;
}

void TForm::SetVisible(bool v)
{
    if (v) {
        PlaceOnFirstShow();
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
        // Hiding the active window deactivates it now, not when the window
        // system gets round to telling.
        if (active_) {
            active_ = false;
            Guarded([this] { Activate(false); });
        }
        TControl::SetVisible(false);
        hide();
    }
}

void TForm::HandleNeeded()
{
    if (!windowHandle() || !windowHandle()->handle())
        create();
}

void TForm::LearnFrame()
{
    if (frameKnown_)
        return;
    const TFrameMargins guess = FrameMargins();
    frameKnown_ = true;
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
    PlaceForm();  // the same outer bounds may need a new inner place
    Guarded([this] { FrameArrived(); });
    ApplyMinSize();
}

void TForm::FixRestoredBounds()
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

bool TForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() && !frameKnown_)
        Guarded([this] { LearnFrame(); });
    return TWinControl::eventFilter(o, e);
}

void TForm::WatchPointerLeaves()
{
    new TLeaveWatch(this, [this] { PointerLeft(); });
}

void TForm::Close()
{
    TCloseAction action = (Host() && Host()->MainForm() == this) ? caFree : caHide;
    DoClose(action);
    switch (action) {
    case caNone: return;
    case caHide: SetVisible(false); return;
    case caMinimize: showMinimized(); return;
    case caFree:
        SetVisible(false);
        if (Host() && Host()->MainForm() == this)
            Host()->Terminate();
        return;
    }
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose && !Destroying())
        OnClose(this, action);
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The platform's close box goes through Close() like every other route.
    e->ignore();
    Guarded([this] { Close(); });
}

void TForm::SetFocus()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
    if (TWinControl* c = ActiveControl())
        c->FocusWidget()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::FocusControl(TWinControl* c)
{
    TWinControl* old = activeControl_.data();
    if (c == old || c == this)
        return;
    activeControl_ = c;
    for (TWinControl* w = old; w && w != this && !(c && w->ContainsControl(c)); w = w->Parent())
        w->DoExit();
    std::vector<TWinControl*> entered;
    for (TWinControl* w = c; w && w != this; w = w->Parent()) {
        if (old && w->ContainsControl(old))
            break;
        entered.push_back(w);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        (*it)->DoEnter();
}

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == menu_)
        return;
    if (menu_ && menu_->MenuBar())
        menu_->MenuBar()->setParent(nullptr);
    menu_ = menu;
    if (menu_) {
        QMenuBar* bar = menu_->CreateMenuBar();
        bar->setParent(this);
        bar->show();
    }
    int w = Width(), h = Height();
    PlaceForm();
    (void)w;
    (void)h;
}

void TForm::Notification(TComponent* removed)
{
    if (removed == menu_)
        menu_ = nullptr;
}

void TForm::Activate(bool active)
{
    if (active) {
        if (OnActivate && !Destroying())
            OnActivate(this);
    } else if (OnDeactivate && !Destroying()) {
        OnDeactivate(this);
    }
}

void TForm::TextChanged() { setWindowTitle(Caption()); }

void TForm::ColorChanged()
{
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, ToQColor(Color()));
    client_->setPalette(pal);
    Invalidate();
}

void TForm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange && restorePending_ && WindowState() == wsNormal) {
        // The window manager restores the size it was first given, which had
        // no frame in it; the frame it tells for a maximized window need not
        // be the one it gives a restored window either, so wait until the
        // restore has been carried out.
        QTimer::singleShot(50, this, [this] { Guarded([this] { FixRestoredBounds(); }); });
    }
    if (e->type() == QEvent::ActivationChange) {
        bool active = isActiveWindow();
        if (active != active_) {
            active_ = active;
            Guarded([this, active] { Activate(active); });
        }
    }
    TWinControl::changeEvent(e);
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        for (TControl* c : findChildren<TControl*>())
            if (c->ParentForm() == this && c->isVisible() && c->isEnabled() && c->WantsDialogKey(key)) {
                e->accept();
                Guarded([c, key] { c->DialogKey(key); });
                return;
            }
    }
    TWinControl::keyPressEvent(e);
}

void TForm::SyncOuterBounds()
{
    const QRect g = geometry();
    SyncBounds(OuterRect(Bounds(g.x(), g.y(), g.width(), g.height()), FrameMargins()));
    if (frameKnown_ && isMaximized())
        maximizedBounds_ = BoundsRect();
}

void TForm::moveEvent(QMoveEvent*)
{
    // Until the frame is known, the window system's reports are measured
    // against a guess; the bounds the form was given stay the ones to keep.
    if (placing_ || (isVisible() && !frameKnown_))
        return;
    SyncOuterBounds();
}

void TForm::resizeEvent(QResizeEvent*)
{
    if (placing_)
        return;
    if (!isVisible() || frameKnown_)
        SyncOuterBounds();
    Guarded([this] { LayoutClient(); });
}

void TForm::NotePainted()
{
    if (paintedOnce_)
        return;
    paintedOnce_ = true;
    if (Host())
        Host()->FormPainted(this);
}

namespace {
TFormHost* formHost = nullptr;
}  // namespace

TFormHost* TForm::Host() { return formHost; }

void TForm::SetHost(TFormHost* host) { formHost = host; }

bool TForm::IsReference(const String& property) const
{
    return property == QLatin1String("Menu") || TWinControl::IsReference(property);
}

void TForm::SetReference(const String& property, TComponent* target)
{
    if (property == QLatin1String("Menu")) {
        auto* menu = dynamic_cast<TMainMenu*>(target);
        if (!menu)
            throw Exception(QStringLiteral("%1 is not a main menu").arg(target->Name()));
        SetMenu(menu);
        return;
    }
    TWinControl::SetReference(property, target);
}

bool TForm::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    return BindNotifyEvent(event,
                           {{"OnCreate", &OnCreate}, {"OnActivate", &OnActivate}, {"OnDeactivate", &OnDeactivate}},
                           handlers, handler) ||
           TWinControl::BindEvent(event, handlers, handler);
}

void TForm::InsertChild(TComponent* child)
{
    // Non-visual components (menus, the support component) belong to the
    // form without being placed on it.
    if (dynamic_cast<TControl*>(child))
        TWinControl::InsertChild(child);
}
