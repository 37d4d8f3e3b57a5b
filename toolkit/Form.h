// A top-level window. Left, Top, Width and Height are its outer frame in
// screen coordinates; child controls live in the client area below the menu
// bar. Closing runs OnClose, whose action decides between hiding and freeing.
#pragma once

#include "WinControl.h"

#include <QPointer>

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

    QWidget* ClientWidget() override { return client_; }
    TRect ClientRect() const override;
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetBounds(int left, int top, int width, int height) override;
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
    // Shows the window and brings it to the front.
    void ShowWindow() { SetVisible(true); }
    // Runs OnClose; caHide hides, caFree frees later, caNone keeps it.
    void Close();
    // Activates the window; the focus returns to its focused control.
    void SetFocus() override;
    bool Active() const { return active_; }

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    TWinControl* ActiveControl() const { return activeControl_.data(); }
    // Makes c the focused control, running OnExit and OnEnter of the
    // containers the focus leaves and enters.
    void FocusControl(TWinControl* c);

    // The handlers this form publishes to its stored layout.
    THandlerTable& Handlers() { return handlers_; }
    // Builds the form's components from a stored layout, then runs OnCreate.
    void LoadLayout(const QByteArray& json);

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
    // Frame and title bar around the client area; empty until the window
    // system has told (after the first show).
    QSize FrameExtra() const;

protected:

    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ApplyWindowFlags();
    void PlaceOnFirstShow();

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
    int minOuterWidth_ = 0, minOuterHeight_ = 0;
};
