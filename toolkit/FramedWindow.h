// A top-level window in a window manager's frame. Left, Top, Width and Height
// are its outer frame in screen coordinates, title bar included; the window's
// own area holds whatever the subclass lays out in it (LayoutClient).
//
// A window manager tells the frame's thickness when asked before the window
// is mapped, or once it has framed the window. Until then the window sizes and
// places itself with the frame of a window of its kind already shown (a guess
// that is right under any one window manager) and corrects itself when the
// real frame is known, so outer sizes, minimum sizes and restored sizes keep
// their meaning. The place and size are decided once and then kept
// (TWindowPlace in FormGeometry); this class feeds it the window's life.
// It is longer than the other classes because every step of that life (the
// showing, the frame told, a move, a resize, a change of state) reads and
// writes the same few facts of the window; the arithmetic is FormGeometry's.
#pragma once

#include "FormGeometry.h"
#include "WinControl.h"

#include <QPointer>
#include <QWindow>
#include <optional>

class TFramedWindow : public TWinControl {
    Q_OBJECT
    friend struct TestAccess;
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(Tk::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(Tk::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(Tk::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(Tk::TWindowState WindowState READ WindowState WRITE SetWindowState)

public:
    explicit TFramedWindow(TComponent* owner);

    // The frames the window manager gave the windows framed so far: the
    // guesses for windows not framed yet.
    static TFrameGuesses& KnownFrames();

    // The window's own area, inside the frame.
    TRect ClientRect() const override { return {0, 0, width(), height()}; }
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetBounds(int left, int top, int width, int height) override;
    // The smallest outer size the user can give the window; with
    // atLeastLayoutSize, never less than the size code gave it either, with
    // whatever frame comes (a window sized by its contents).
    void SetMinSize(int outerWidth, int outerHeight, bool atLeastLayoutSize = false);

    Tk::TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Tk::TFormBorderStyle v);
    Tk::TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(Tk::TFormStyle v);
    Tk::TPosition Position() const { return position_; }
    void SetPosition(Tk::TPosition v) { Change(position_, v); }
    Tk::TWindowState WindowState() const;
    void SetWindowState(Tk::TWindowState v);

    // Showing places the window on its first show, maps it and brings it to
    // the front; hiding unmaps it.
    void SetVisible(bool v) override;
    // Makes the window-system window now, unshown, so that showing the window
    // later only has to place and map it.
    void HandleNeeded();

    // Frame and title bar around the window's own area: the window's own once
    // the window system has told it, before that the frame of a window of the
    // same kind already shown, else none.
    TSize FrameExtra() const { return FrameMargins().Extent(); }
    TFrameMargins FrameMargins() const;

protected:
    // Places the window with its frame's top-left at wanted, kept inside
    // area with whatever frame it has, now and whenever its frame changes,
    // until the user moves it.
    void KeepOn(TPoint wanted, const TRect& area);
    // The window's own area was placed or changed size.
    virtual void LayoutClient() {}
    // The window a window placed at poMainFormCenter or poOwnerFormCenter is
    // centred on; null centres it on the main window's monitor instead.
    virtual const TControl* CentredOn() const { return nullptr; }
    // Puts the window's own area inside the frame (known or guessed), so that
    // the frame stands where Left and Top say.
    void PlaceWindow();
    void PlaceWidget() override { PlaceWindow(); }

    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ApplyWindowFlags();
    // Centres a centred window as it is shown.
    void PlaceOnShow();
    // The area a centred window is centred in; empty when the window is not
    // centred. A window whose place the window system would choose is
    // centred on the main window's monitor when there are several.
    std::optional<TRect> CentreArea() const;
    void ApplyMinSize();
    // The window's place changed: the control's bounds and the window
    // system's window follow.
    void Refit();
    // The window's first exposure after a showing: it is mapped.
    void Exposed();
    // The window's first exposure: its frame is now the window manager's,
    // unless the window manager tells frames, which it does in its own time.
    void LearnFrame();
    // The window manager told the window's frame (FrameWatch).
    void FrameChanged();
    // Takes the frame the window manager gives the window.
    void ApplyFrame(const TFrameMargins& frame);
    // Before the window is first mapped: its frame from the window manager
    // if it tells it in time, else the guess.
    void FrameBeforeMapping();
    // Not framed yet, and no window of its kind has been: the window manager
    // is asked.
    bool NeedsFrameAnswer() const;
    // Until the frame is known: the frame of a window of the same kind.
    void RefreshGuess();
    TFrameKind Kind() const;
    static void StartFrameWatch();
    // From now on every shown window keeps inside a monitor's work area when
    // the monitors or their work areas change.
    static void StartMonitorWatch();
    static void MonitorsChanged();
    // How many times the monitors or their work areas have changed.
    static int& MonitorsSeen();
    // Keeps the window wholly inside a monitor's work area.
    void KeepOnMonitors();
    // How long a window about to be mapped waits for the window manager to
    // tell its frame.
    static constexpr int kFrameAnswerMs = 200;
    // After the first restore of a window first shown maximized, gives it the
    // outer size and place it had before with the real frame.
    void FixRestoredBounds();
    bool ToolStyle() const;
    // A tool window maximized by a window manager that ignores its hints is
    // put back.
    void RefuseMaximize();
    // Records where the window system put the window, frame included.
    void SyncOuterBounds();
    TFrameMargins PlatformFrame() const;

    Tk::TFormBorderStyle borderStyle_ = bsSizeable;
    Tk::TFormStyle formStyle_ = fsNormal;
    Tk::TPosition position_ = poDesigned;
    Tk::TWindowState windowState_ = wsNormal;
    TWindowPlace place_;
    bool shownOnce_ = false;
    bool placing_ = false;
    bool awaitingMap_ = false;  // shown, not exposed since
    int keptFor_ = 0;  // the monitors' change the window was last kept inside for
    QPointer<QWindow> watched_;  // the window-system window whose exposures are watched
    bool stateChanged_ = false;  // a frame told after this goes with the new state
    bool restorePending_ = false;  // shown maximized before the frame was known
    TRect normalBounds_;
    TRect maximizedBounds_;  // where it was last maximized
};
