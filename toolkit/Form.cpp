#include "Form.h"

#include "Colors.h"
#include "LeaveWatch.h"
#include "MainMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <algorithm>

namespace {
// Built at the first call, so a form constructed during static initialization still finds a list.
std::vector<TForm*>& FormList()
{
    static std::vector<TForm*> forms;
    return forms;
}
}  // namespace

const std::vector<TForm*>& TForm::Forms() { return FormList(); }

TForm::TForm(TComponent* owner) : TFramedWindow(owner)
{
    FormList().push_back(this);
    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    SetBounds(0, 0, 320, 240);
    // Needs client_, whose palette it changes; from a constructor this is TForm's own version,
    // whatever a derived class overrides.
    ColorChanged();
}

TForm::~TForm()
{
    // The form is still listed in Forms() while its components are destroyed; it leaves the list
    // last.
    DestroyComponents();
    DetachChildren(client_);
    auto& forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

TRect TForm::ClientRect() const { return {0, 0, client_->width(), client_->height()}; }

void TForm::LayoutClient()
{
    QMenuBar* bar = menu_ ? menu_->MenuBar() : nullptr;
    int barHeight = 0;
    // A bar that has been given another parent takes no height here.
    if (bar && bar->parentWidget() == this) {
        barHeight = bar->heightForWidth(width());
        if (barHeight <= 0)
            barHeight = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), barHeight);
    }
    // A 240 high window with a 22 high bar leaves 218 for the client; one only 10 high gives 0,
    // not -12.
    client_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    AlignControls();
}

const TControl* TForm::CentredOn() const
{
    // An owner that is not a form falls through to the main form, which can be this form itself,
    // or null without a host.
    if (Position() == poOwnerFormCenter)
        if (auto* ownerForm = dynamic_cast<TForm*>(Owner()))
            return ownerForm;
    const TFormHost* host = TFormHost::Current();
    return host ? host->MainForm() : nullptr;
}

void TForm::SetVisible(bool v)
{
    // Unconditional: the window's own showing acts on the current value too.
    // Hiding the active window deactivates it now, not when the window
    // system gets round to telling.
    if (!v && active_) {
        // Cleared before the handler runs, so a later ActivationChange that finds the window
        // inactive is no news.
        active_ = false;
        Guarded([this] { Activate(false); });
    }
    TFramedWindow::SetVisible(v);
}

void TForm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange)
        Guarded([this] {
            const bool active = isActiveWindow();
            if (active == active_)
                return;
            active_ = active;
            // A window holds the keyboard focus on one of its controls, so a
            // reader has something to speak and Tab somewhere to start.
            if (active && !HoldsFocusedControl())
                FocusFirst();
            Activate(active);
        });
    TFramedWindow::changeEvent(e);
}

bool TForm::HoldsFocusedControl() const
{
    const QWidget* focus = focusWidget();
    return focus && focus != this && focus != client_ && focus->isVisible();
}

bool TForm::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow the form's own tab chain, which puts the
    // drawn controls that take the focus after the controls with windows of
    // their container; Qt's chain knows nothing of that order.
    return GuardedOr(true, [&] {
        FocusStep(next);
        return true;
    });
}

void TForm::WatchPointerLeaves()
{
    // Further calls keep the first watch; until there is one, PollPointer does nothing.
    if (!leaveWatch_)
        leaveWatch_ = new TLeaveWatch(this, [this] { PointerLeft(); });
}

void TForm::PollPointer(bool on)
{
    if (leaveWatch_)
        leaveWatch_->SetPolling(on);
}

void TForm::Close()
{
    TFormHost* host = TFormHost::Current();
    // Only the default action: OnClose gets it by reference and may choose another.
    TCloseAction action = (host && host->MainForm() == this) ? caFree : caHide;
    DoClose(action);
    switch (action) {
    case caNone: return;
    case caHide: SetVisible(false); return;
    case caMinimize: showMinimized(); return;
    case caFree:
        SetVisible(false);
        // Asked again, because the handlers run by DoClose and SetVisible may have changed the
        // host or its main form.
        if (host = TFormHost::Current(); host && host->MainForm() == this)
            host->Terminate();
        return;
    }
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose && !Destroying())
        OnClose(this, action);
}

// An ignored close event leaves the window open, so OnClose can still refuse with caNone.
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
    // The focus goes back to the widget that had it last: a drawn control
    // has it without being the focused control of the form.
    if (QWidget* focus = focusWidget(); focus && HoldsFocusedControl())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    else if (TWinControl* c = ActiveControl())
        c->FocusWidget()->setFocus(Qt::ActiveWindowFocusReason);
}

// Moving from A inside P to B inside Q runs exit on A and P, then enter on Q and B. When A and B
// share P, only A exits and B enters. A null c exits everything and enters nothing.
void TForm::FocusControl(TWinControl* c)
{
    TWinControl* old = activeControl_.data();
    if (c == old || c == this)
        return;
    // Set before the handlers run, so ActiveControl() already gives the new control in them.
    activeControl_ = c;
    for (TWinControl* w = old; w && w != this && !(c && w->ContainsControl(c)); w = w->Parent())
        w->DoExit();
    std::vector<TWinControl*> entered;
    for (TWinControl* w = c; w && w != this; w = w->Parent()) {
        if (old && w->ContainsControl(old))
            break;
        entered.push_back(w);
    }
    // Collected from the inside out, so walked backwards: a container is entered before what it
    // holds.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        (*it)->DoEnter();
}

void TForm::SetMenu(TMainMenu* menu)
{
    TMainMenu* const old = menu_;
    if (!Change(menu_, menu))
        return;
    if (old && old->MenuBar())
        old->MenuBar()->setParent(nullptr);
    if (menu_) {
        QMenuBar* bar = menu_->CreateMenuBar();
        bar->setParent(this);
        bar->show();
    }
    PlaceWindow();
}

void TForm::Notification(TComponent* removed)
{
    // Keeps LayoutClient and SetMenu from following a pointer to a menu that is gone.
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
    // The Window role is what the client's automatic background fill paints with.
    pal.setColor(QPalette::Window, ToQColor(Color()));
    client_->setPalette(pal);
    Invalidate();
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // A key a control takes is not handed on, even when its handler fails.
        bool taken = false;
        Guarded([&] {
            // The first visible, enabled control that wants the key gets it, and the search ends
            // there. Controls belonging to another form nested in this one are passed over.
            for (TControl* c : findChildren<TControl*>())
                if (c->ParentForm() == this && c->isVisible() && c->isEnabled() && c->WantsDialogKey(key)) {
                    taken = true;
                    c->DialogKey(key);
                    return;
                }
        });
        if (taken) {
            e->accept();
            return;
        }
    }
    TFramedWindow::keyPressEvent(e);
}

void TForm::NotePainted()
{
    if (paintedOnce_)
        return;
    // The host hears of a form at most once; a first paint without a host is not told later.
    paintedOnce_ = true;
    if (TFormHost* host = TFormHost::Current())
        host->FormPainted(this);
}

bool TForm::IsReference(const String& property) const
{
    return property == QLatin1String("Menu") || TFramedWindow::IsReference(property);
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
    TFramedWindow::SetReference(property, target);
}

bool TForm::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    // The base class is asked only when none of these three events was bound.
    return BindNotifyEvent(event,
                           {{"OnCreate", &OnCreate}, {"OnActivate", &OnActivate}, {"OnDeactivate", &OnDeactivate}},
                           handlers, handler) ||
           TFramedWindow::BindEvent(event, handlers, handler);
}

void TForm::InsertChild(TComponent* child)
{
    // Non-visual components (menus, the support component) belong to the
    // form without being placed on it.
    if (dynamic_cast<TControl*>(child))
        TFramedWindow::InsertChild(child);
}
