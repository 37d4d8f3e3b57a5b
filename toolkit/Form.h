// A form: a top-level window (its frame, size and place are TFramedWindow's)
// with a caption, a menu bar and the client area below it where its controls
// live, the focused control it keeps, activation and close handlers, and the
// handlers it publishes to its stored layout. Closing runs OnClose, whose
// action decides between hiding and freeing.
#pragma once

#include "FormHost.h"
#include "FramedWindow.h"

#include <QPointer>

class TLeaveWatch;
class TMainMenu;
class QMenuBar;

class TForm : public TFramedWindow {
    Q_OBJECT
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)

public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Every form of the application, in creation order.
    static const std::vector<TForm*>& Forms();

    TForm* ParentForm() const override { return const_cast<TForm*>(this); }
    QWidget* ClientWidget() override { return client_; }
    TRect ClientRect() const override;
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v) { Change(autoScroll_, v); }

    void SetVisible(bool v) override;
    // Shows the window and brings it to the front.
    void ShowWindow() { SetVisible(true); }
    // Runs OnClose; caHide hides, caFree frees later, caNone keeps it.
    void Close();
    // Activates the window; the focus returns to its focused control.
    void SetFocus() override;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // A window to screen readers; windows that float over the main one
    // (popups, help, support) serve it as dialogs.
    TAccessRole AccessRole() const override
    {
        return FormStyle() == fsStayOnTop ? TAccessRole::Dialog : TAccessRole::Window;
    }

    TWinControl* ActiveControl() const override { return activeControl_.data(); }
    // Makes c the focused control, running OnExit and OnEnter of the
    // containers the focus leaves and enters.
    void FocusControl(TWinControl* c) override;

    // The handlers this form publishes to its stored layout.
    THandlerTable& Handlers() { return handlers_; }

    // True once any part of the window has been painted: the form's own
    // client area or a control covering it (the application notes it).
    bool PaintedOnce() const { return paintedOnce_; }
    void NotePainted();

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;

    bool IsReference(const String& property) const override;
    void SetReference(const String& property, TComponent* target) override;
    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;
    void InsertChild(TComponent* child) override;
    void Notification(TComponent* removed) override;

protected:
    // The window became or stopped being the active one.
    virtual void Activate(bool active);
    virtual void DoClose(TCloseAction& action);
    void TextChanged() override;
    void ColorChanged() override;
    // The menu bar across the top, the client area below it.
    void LayoutClient() override;
    // The main form, or the owner form, as the position asks.
    const TControl* CentredOn() const override;
    // From now on PointerLeft() runs whenever the pointer leaves the window
    // or any control in it, children added later included.
    void WatchPointerLeaves();
    // While on, PointerLeft() also runs every so often, for a window the
    // window system may never tell the pointer left (TLeaveWatch).
    void PollPointer(bool on);
    // The pointer left the window or a part of it (it may still be inside
    // the window: where it is now decides).
    virtual void PointerLeft() {}
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A control of the window, not the window itself, has the focus.
    bool HoldsFocusedControl() const;

    QWidget* client_ = nullptr;
    TMainMenu* menu_ = nullptr;
    QPointer<TWinControl> activeControl_;
    TLeaveWatch* leaveWatch_ = nullptr;  // a child: freed with the form
    THandlerTable handlers_;
    bool autoScroll_ = true;
    bool active_ = false;
    bool paintedOnce_ = false;
};
