// A top-level window. Left, Top, Width and Height are its outer frame in
// screen coordinates; child controls live in the client area below the menu
// bar. Closing runs OnClose, whose action decides between hiding and freeing.
//
// A window manager tells the frame's thickness only once it has framed the
// window, after its first show. Until then the form sizes and places itself
// with the frame of a window of its kind already shown (a guess that is right
// under any one window manager) and corrects itself when the real frame is
// known, so outer sizes, minimum sizes and restored sizes keep their meaning.
#pragma once

#include "FormGeometry.h"
#include "FormHost.h"
#include "WinControl.h"

#include <QPointer>
#include <optional>

class TMainMenu;
class QMenuBar;

class TForm : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(Tk::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(Tk::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(Tk::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(Tk::TWindowState WindowState READ WindowState WRITE SetWindowState)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)

public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Every form of the application, in creation order.
    static const std::vector<TForm*>& Forms();
    // The frames the window manager gave the windows framed so far: the
    // guesses for windows not framed yet.
    static TFrameGuesses& KnownFrames();

    TForm* ParentForm() const override { return const_cast<TForm*>(this); }
    QWidget* ClientWidget() override { return client_; }
    TRect ClientRect() const override;
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetBounds(int left, int top, int width, int height) override;
    // The smallest outer size the user can give the window.
    void SetMinSize(int outerWidth, int outerHeight);

    Tk::TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Tk::TFormBorderStyle v);
    Tk::TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(Tk::TFormStyle v);
    Tk::TPosition Position() const { return position_; }
    void SetPosition(Tk::TPosition v) { position_ = v; }
    Tk::TWindowState WindowState() const;
    void SetWindowState(Tk::TWindowState v);
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v) { autoScroll_ = v; }

    void SetVisible(bool v) override;
    // Makes the window-system window now, unshown, so that showing the form
    // later only has to place and map it.
    void HandleNeeded();
    // Shows the window and brings it to the front.
    void ShowWindow() { SetVisible(true); }
    // Runs OnClose; caHide hides, caFree frees later, caNone keeps it.
    void Close();
    // Activates the window; the focus returns to its focused control.
    void SetFocus() override;
    bool Active() const { return active_; }

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // A window to screen readers; windows that float over the main one
    // (popups, help, support) serve it as dialogs.
    TAccessRole AccessRole() const override
    {
        return formStyle_ == fsStayOnTop ? TAccessRole::Dialog : TAccessRole::Window;
    }

    TWinControl* ActiveControl() const override { return activeControl_.data(); }
    // Makes c the focused control, running OnExit and OnEnter of the
    // containers the focus leaves and enters.
    void FocusControl(TWinControl* c) override;

    // The handlers this form publishes to its stored layout.
    THandlerTable& Handlers() { return handlers_; }

    // The program every form asks about the main window; none until the
    // application object installs itself.
    static TFormHost* Host();
    static void SetHost(TFormHost* host);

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
    void PlaceForm();
    void PlaceWidget() override;
    void LayoutClient();

public:
    // Frame and title bar around the client area: the window's own once the
    // window system has told it, before that the frame of a window of the
    // same kind already shown, else none.
    TSize FrameExtra() const { return FrameMargins().Extent(); }
    TFrameMargins FrameMargins() const;
    // The window system has told this window's frame.
    bool FrameKnown() const { return frameKnown_; }

protected:
    // The real frame has just become known and the window was placed again
    // with it; a form that fixed its minimum from its size, or keeps itself
    // somewhere (on the screen), does so again here. The minimum given
    // before is applied with the real frame once this returns.
    virtual void FrameArrived() {}
    // From now on PointerLeft() runs whenever the pointer leaves the window
    // or any control in it, children added later included.
    void WatchPointerLeaves();
    // The pointer left the window or a part of it (it may still be inside
    // the window: where it is now decides).
    virtual void PointerLeft() {}
    bool eventFilter(QObject* o, QEvent* e) override;

    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ApplyWindowFlags();
    void PlaceOnFirstShow();
    // The area a centred window is centred in; empty when the form is not
    // centred. A window whose place the window system would choose is
    // centred on the main window's monitor when there are several.
    std::optional<TRect> CentreArea() const;
    void ApplyMinSize();
    // The window's first exposure: its frame is now the window manager's.
    void LearnFrame();
    // After the first restore of a window first shown maximized, gives it the
    // outer size and place it had before with the real frame.
    void FixRestoredBounds();
    bool ToolStyle() const;
    // Records where the window system put the window, frame included.
    void SyncOuterBounds();
    TFrameMargins PlatformFrame() const;

    QWidget* client_ = nullptr;
    TMainMenu* menu_ = nullptr;
    QPointer<TWinControl> activeControl_;
    THandlerTable handlers_;
    Tk::TFormBorderStyle borderStyle_ = bsSizeable;
    Tk::TFormStyle formStyle_ = fsNormal;
    Tk::TPosition position_ = poDesigned;
    Tk::TWindowState windowState_ = wsNormal;
    bool autoScroll_ = true;
    bool active_ = false;
    bool shownOnce_ = false;
    bool frameKnown_ = false;
    bool clientSized_ = false;
    bool paintedOnce_ = false;
    bool placing_ = false;
    bool watchingExpose_ = false;
    bool restorePending_ = false;  // shown maximized before the frame was known
    TRect normalBounds_;
    TRect maximizedBounds_;  // where it was last maximized
    int minOuterWidth_ = 0, minOuterHeight_ = 0;
};
