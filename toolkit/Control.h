// A control: a widget with the platform's geometry (Left, Top, Width, Height
// relative to the parent's client area), a parent container, visibility,
// anchors and alignment, a colour and font that may follow the parent, click
// and pointer enter/leave notifications, and a message entry point.
#pragma once

#include "Anchoring.h"
#include "Component.h"
#include "ControlParent.h"
#include "Font.h"
#include "Seams.h"
#include "StateAnnouncer.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class TWinControl;
class TForm;
class TCanvas;
class TPointerPoll;

// Private messages a control understands through Perform.
constexpr unsigned CM_MOUSEENTER = 0xB013;
constexpr unsigned CM_MOUSELEAVE = 0xB014;

// The one base of every control and window. It stays one class, at more lines
// than the rest: it is the platform's vocabulary of a control (the properties
// the stored layout writes, the notifications every control kind overrides,
// the paint phases and the screen reader's hooks), and each of those is a
// member a subclass or the layout reaches by name. What stands apart from the
// widget lives in units of its own: the anchoring arithmetic (TAnchoring),
// what readers were told (TStateAnnouncer) and the pointer poll
// (TPointerPoll).
class TControl : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(Tk::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(Tk::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(QVariantMap Font READ FontMap WRITE SetFontMap)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)

public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    QObject* MetaObject() override { return this; }

    // The container the control sits in, or null.
    TWinControl* Parent() const { return parent_ ? parent_->AsWinControl() : nullptr; }
    // Puts the control into a container (any TWinControl), or takes it out.
    virtual void SetParent(TControlParent* parent);

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return bounds_; }
    virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and every parent up to a shown window visible too.
    bool Showing() const { return isVisible(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    Tk::TAlign Align() const { return align_; }
    void SetAlign(Tk::TAlign a);
    Tk::TAnchors Anchors() const { return anchors_; }
    void SetAnchors(Tk::TAnchors a);

    const String& Caption() const { return caption_; }
    void SetCaption(const String& text);
    const String& Text() const { return Caption(); }
    void SetText(const String& text) { SetCaption(text); }

    TColor Color() const;
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    QVariantMap FontMap() const { return font_.ToMap(); }
    void SetFontMap(const QVariantMap& m) { SetFont(TFont::FromMap(m, font_)); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    const String& Hint() const { return hint_; }
    void SetHint(const String& h);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { Change(showHint_, v); }

    // Asks for a repaint; nothing is drawn at once.
    void Invalidate();
    // Moves the control to the top of its siblings: painted last and last in
    // the parent's child order.
    void BringToFront();
    // The control fills every pixel it paints: nothing beneath is cleared
    // before its paint.
    void SetOpaque(bool v);
    // Applies the style to the control and everything in it now, work its
    // first showing would otherwise do.
    void Polish();

    // Sends a message to the control and returns its answer.
    intptr_t Perform(unsigned msg, intptr_t wparam = 0, intptr_t lparam = 0);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The canvas of the paint under way; valid only inside Paint().
    TCanvas* Canvas() const { return canvas_; }

    // The form holding this control (a form answers itself), or null.
    virtual TForm* ParentForm() const;

    // Runs fn on each child control in child order; a control that holds no
    // children runs it on none.
    virtual void ForEachChild(const std::function<void(TControl*)>& fn) const { (void)fn; }

    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;

    // Synchronous click, as the platform's click notification delivers it.
    virtual void Click();

    // Return/Enter and Esc reach the form's default and cancel buttons.
    virtual bool WantsDialogKey(int qtKey) const
    {
        (void)qtKey;
        return false;
    }
    virtual void DialogKey(int qtKey) { (void)qtKey; }

    // What a screen reader is told. A control wrapping a Qt widget answers
    // through that widget; a drawn control declares here its role, its state
    // in words (the description), whether it is checked, and what its press
    // action does (a click, unless the control says otherwise).
    virtual TAccessRole AccessRole() const { return TAccessRole::Default; }
    // By default "invalid entry" while the input is invalid, else the
    // caption of the control that describes this one, if any.
    virtual String AccessDescription() const;
    // A control whose state in words belongs to its name ("A9, open"): a
    // reader's name is the name, a comma and the description, and a change
    // of the description is told as a change of the name, so that readers
    // speak it and flat review reads it.
    virtual bool AccessStateInName() const { return false; }
    // A label whose caption tells readers more about this control (what a
    // field's input really gives): its caption is the control's description,
    // and each change of the caption is told as the control's.
    void SetAccessDescribedBy(TControl* label);
    // The control holds input that is not valid: readers hear "invalid
    // entry" as its description (Qt's accessibility has no such state).
    void SetAccessInvalid(bool v);
    virtual bool AccessChecked() const { return false; }
    virtual void AccessPress() { Click(); }
    // A reader writes into the control's text on the user's behalf (an
    // on-screen keyboard, dictation): text inserted at offset, or the text
    // from start to end (exclusive) replaced. True when the control took it
    // its own way; false lets the wrapped widget write it.
    virtual bool AccessInsertText(int offset, const String& text)
    {
        (void)offset;
        (void)text;
        return false;
    }
    virtual bool AccessReplaceText(int start, int end, const String& text)
    {
        (void)start;
        (void)end;
        (void)text;
        return false;
    }
    // A control that offers a list of choices (a drop-down list): readers
    // get one item per entry, the chosen one selected, and their press on
    // an item is the user's pick.
    virtual bool AccessIsList() const { return false; }
    virtual int AccessItemCount() const { return 0; }
    virtual String AccessItemText(int index) const
    {
        (void)index;
        return {};
    }
    virtual int AccessItemIndex() const { return -1; }
    virtual void AccessPickItem(int index) { (void)index; }
    // The name a reader gives the control; when none is set, its caption or
    // the wrapped widget's own text.
    String AccessName() const;
    void SetAccessName(const String& name);
    // The name a reader hears: AccessName, with the state for a control
    // that keeps its state in its name.
    String AccessSpokenName() const;

    // The Qt widget that does the control's work and fills it, or null.
    QWidget* Inner() const { return inner_; }

    // What the container holding the control does to it, and only that: puts
    // it where its alignment places it (its anchor reference stays), or
    // where its anchors place it in the container's new client size, tells
    // it that the container's size changed, and lets go of it when the
    // container's own part goes first.
    void PlaceAligned(const TRect& r) { SetBoundsRaw(r); }
    void PlaceAnchored(TSize parentClient);
    void NotifyParentResized() { ParentResized(); }
    void DropParent() { parent_ = nullptr; }

protected:
    virtual void DblClick();
    // A paint runs in three phases. BeforePaint prepares what the drawing
    // needs; a control that moves or resizes itself there draws nothing this
    // time and is painted again at its new place (the platform would paint a
    // moved control at its old one). Paint draws on Canvas(). AfterPaint
    // does what has to wait until the control has been drawn once.
    virtual void BeforePaint() {}
    virtual void Paint() {}
    virtual void AfterPaint() {}
    virtual intptr_t WndProc(unsigned msg, intptr_t wparam, intptr_t lparam);
    virtual void CMMouseEnter(int forwarded);
    virtual void CMMouseLeave(int forwarded);
    virtual void ColorChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    virtual void TextChanged() { Invalidate(); }
    virtual void EnabledChanged() {}
    // The parent's size changed (for a form: its outer frame).
    virtual void ParentResized() {}
    // The control has just been shown (with its window, or on its own).
    virtual void Shown() {}
    // This control's own size changed; a container lays out its children.
    virtual void ClientResized() {}
    // Called when the parent's colour or font changes, for controls that follow it.
    void ParentColorChanged();
    void ParentFontChanged();
    // Moves the widget where Qt can honour it; used by SetBounds and by anchors.
    virtual void PlaceWidget();
    // A Qt widget that does the control's work and fills it (the line edit of
    // an edit, the button of a button).
    void SetInner(QWidget* inner);
    // The checked state or the description may have changed: readers are
    // told about each real change.
    void AccessStateChanged();
    void SetBoundsRaw(const TRect& r);
    TControlParent* ParentLink() const { return parent_; }
    // Records where the platform put the control, without moving it.
    void SyncBounds(const TRect& r);

    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    friend struct TestAccess;

    // The anchors take where the control stands now, and its parent's client
    // size, as their reference.
    void TakeAnchorReference();
    // After a leave that was none: asks on every tick of a pointer poll where
    // the pointer is, and tells the leave once it has gone.
    void WatchForLeave();
    void LeavePollTick();

    TControlParent* parent_ = nullptr;
    TRect bounds_{0, 0, 0, 0};
    bool visible_ = true;
    bool enabled_ = true;
    Tk::TAlign align_ = alNone;
    Tk::TAnchors anchors_ = akLeft | akTop;
    TAnchoring anchoring_;
    bool placingAnchored_ = false;  // a move by the anchors keeps their reference
    String caption_;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    String hint_;
    bool showHint_ = false;
    TCanvas* canvas_ = nullptr;
    QWidget* inner_ = nullptr;
    bool pressed_ = false;
    TStateAnnouncer announced_;
    String accessName_;  // what SetAccessName gave Qt's widget
    QPointer<TControl> describedBy_;
    std::vector<QPointer<TControl>> describes_;  // controls this one describes
    bool accessInvalid_ = false;
    TPointerPoll* leavePoll_ = nullptr;  // made at the first leave that was none; a child
};

// Whether Tab may give c the focus now: shown, enabled, and taking the focus
// from the keyboard (a wrapped widget decides for its control).
bool TakesTabFocus(const TControl* c);

// A control without a window of its own: it paints on its parent's surface.
// It takes no keyboard focus unless it is made focusable: then Tab reaches
// it after the controls with windows of its container (see TWinControl's
// tab chain), a click never gives it the focus, Space clicks it (and Enter
// too where ClicksOnEnter says so), and the arrow keys move the focus to the
// focusable drawn controls beside it. While it holds the focus and the focus
// came from the keyboard, a dotted frame round its edge shows it; a focus
// that came with the pointer, or that code gave while the pointer was last
// used, shows nothing, so the pointer never changes a pixel of its looks.
class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* owner);

    bool KeyboardFocusable() const { return focusPolicy() != Qt::NoFocus; }
    void SetKeyboardFocusable(bool v);
    // Takes the focus within its window; with activate set the window is
    // made the active one too.
    void TakeFocus(bool activate);
    // The control holds the focus and shows it.

protected:
    virtual bool ClicksOnEnter() const { return false; }
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The focusable drawn control beside this one, direction steps ahead
    // (wrapping), in its container's tab order.
    TGraphicControl* Beside(int direction) const;

    bool focusShown_ = false;
};
