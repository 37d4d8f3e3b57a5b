// A control with a window of its own: it holds child controls, takes the
// keyboard focus and tells when the focus enters or leaves it. Its children
// reach it only as their TControlParent.
#pragma once

#include "Control.h"
#include "ControlParent.h"

#include <vector>

class TWinControl : public TControl, public TControlParent {
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    QWidget* ClientWidget() override { return this; }
    // The Qt widget that really holds the focus (the line edit inside an edit).
    virtual QWidget* FocusWidget() { return Inner() ? Inner() : this; }

    int ControlCount() const;
    TControl* Controls(int index) const;
    void ForEachChild(const std::function<void(TControl*)>& fn) const override;
    bool ContainsControl(const TControl* c) const;  // this or a descendant

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    // Gives this control the focus. The form tracks its focused control, so
    // OnEnter/OnExit run now, not when the window system gets round to it.
    virtual void SetFocus();
    // The same, for the reason given (Tab selects a field's whole text).
    void TakeFocus(Qt::FocusReason reason);

    // The order Tab takes the controls inside this container: its controls
    // with windows in tab order, each followed by what it holds, then its
    // focusable drawn controls (in reading order, or in the order they
    // joined where DrawnControlsInReadingOrder says so). Controls that
    // cannot take the focus now are included; TakesTabFocus tells.
    std::vector<TControl*> TabChain() const;
    std::vector<TControl*> DrawnTabOrder() const override;
    // Gives the focus to the first control of the tab chain that takes it,
    // entering this container from outside; false when none does.
    bool FocusFirst();
    // Moves the focus from the control that has it to the next (or
    // previous) one of this container's tab chain that takes it, wrapping;
    // false when none does.
    bool FocusStep(bool forward);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void InsertChild(TComponent* child) override;
    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;

    // Re-places aligned and anchored children after a change of client size.
    void AlignControls() override;

    virtual void DoEnter();
    virtual void DoExit();

protected:
    // Drawn controls take the focus in reading order (top to bottom, then
    // left to right) unless the container keeps the order they joined in.
    virtual bool DrawnControlsInReadingOrder() const { return true; }
    void ClientResized() override { AlignControls(); }
    void resizeEvent(QResizeEvent* e) override;
    void ApplyTabOrder();
    void DetachChildren(QWidget* container);

private:
    TControl* AsControl() override { return this; }
    TWinControl* AsWinControl() override { return this; }
    void ChildAdded(TControl* child) override;
    void ChildRemoved(TControl* child) override;
    // The form keeps the focused control; a container passes it on.
    TWinControl* ActiveControl() const override;
    void FocusControl(TWinControl* control) override;

    void AppendTabChain(std::vector<TControl*>& out) const;

    std::vector<TWinControl*> tabList_;
    std::vector<TControl*> drawnList_;  // children without windows, in the order they joined
    bool tabStop_ = false;
    int alignedWidth_ = -1, alignedHeight_ = -1;
    bool aligning_ = false;
};

// A panel: fills itself with its colour and can draw bevels and a caption.
class TCustomPanel : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(Tk::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(Tk::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(Tk::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool FullRepaint READ FullRepaint WRITE SetFullRepaint)

public:
    explicit TCustomPanel(TComponent* owner);

    Tk::TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(Tk::TBevelCut v);
    Tk::TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(Tk::TBevelCut v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    Tk::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Tk::TBorderStyle v);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool v) { Change(fullRepaint_, v); }

    // A new panel takes its name as its caption unless this is switched off.
    void SetCaptionFromName(bool v) { Change(captionFromName_, v); }

protected:
    void NameChanged(const String& oldName) override;
    void Paint() override;

private:
    Tk::TBevelCut bevelInner_ = bvNone;
    Tk::TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    Tk::TBorderStyle borderStyle_ = bsNone;
    int borderWidth_ = 0;
    bool fullRepaint_ = true;
    bool captionFromName_ = true;
};
