/*
 * Keeps a control's state (bounds, colour, font, visibility) beside its Qt widget and passes
 * changes on to it. Setters such as SetEnabled stop when the value is unchanged; otherwise they
 * update the widget, run a hook, and where needed tell the children or have the parent realign.
 * Qt's events come the other way, run inside Guarded, and end in Paint, Click or the mouse enter
 * and leave messages that WndProc hands out.
 */
#include "Control.h"

#include "Canvas.h"
#include "PointerPoll.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

TControl::TControl(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    setAttribute(Qt::WA_NoMousePropagation, false);
    setFont(font_.ToQFont());
}

TControl::~TControl()
{
    // Done here and not left to TComponent's destructor, because owned controls placed inside this
    // one still need it to be a whole TControl as they leave.
    DestroyComponents();
    if (parent_)
        parent_->ChildRemoved(this);
}

TForm* TControl::ParentForm() const { return parent_ ? parent_->AsControl()->ParentForm() : nullptr; }

// The order matters: leave the old parent, move the widget, restore its place and visibility, join
// the new parent, then take over its colour and font. Aligning comes last, when the control is
// complete. A null parent only detaches it.
void TControl::SetParent(TControlParent* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        parent_->ChildRemoved(this);
    parent_ = parent;
    QWidget::setParent(parent ? parent->ClientWidget() : nullptr);
    PlaceWidget();
    if (parent) {
        // Qt hides a widget whenever its parent is set, so the wanted visibility is applied again.
        QWidget::setVisible(visible_);
        parent->ChildAdded(this);
        if (parentColor_)
            ColorChanged();
        if (const TFont& followed = parent->AsControl()->Font(); parentFont_ && followed != font_) {
            font_ = followed;
            setFont(font_.ToQFont());
            FontChanged();
        }
        TakeAnchorReference();
        if (align_ != alNone)
            parent->AlignControls();
    }
}

void TControl::PlaceWidget()
{
    QWidget::setGeometry(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height());
    if (inner_)
        inner_->setGeometry(0, 0, bounds_.Width(), bounds_.Height());
}

// The inner widget covers the whole control, and PlaceWidget keeps it so after later changes of
// size.
void TControl::SetInner(QWidget* inner)
{
    inner_ = inner;
    inner_->setParent(this);
    inner_->setGeometry(0, 0, Width(), Height());
    inner_->show();
}

String TControl::AccessName() const { return accessibleName(); }

void TControl::SetAccessName(const String& name)
{
    if (name == accessibleName())
        return;
    setAccessibleName(name);  // Qt tells readers of the new name
}

void TControl::AccessStateChanged()
{
    const TStateAnnouncer::TChange change = announced_.Note(AccessChecked(), AccessDescription());
    if (change.Any() && !Destroying())
        TStateAnnouncer::Tell(this, change, AccessRole() == TAccessRole::ToggleButton);
}

// Leaves the anchor reference and the parent's alignment alone, which lets PlaceAnchored use it
// without shifting the reference it calculates from.
void TControl::SetBoundsRaw(const TRect& r)
{
    if (r == bounds_)
        return;
    bool resized = r.Width() != bounds_.Width() || r.Height() != bounds_.Height();
    bounds_ = r;
    PlaceWidget();
    if (resized)
        ClientResized();
}

// Takes over a rectangle without moving the widget or the inner one; only a new size is reported,
// through ClientResized.
void TControl::SyncBounds(const TRect& r)
{
    if (r == bounds_)
        return;
    bool resized = r.Width() != bounds_.Width() || r.Height() != bounds_.Height();
    bounds_ = r;
    if (resized)
        ClientResized();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are cut to 0 before the comparison, so asking for width -5 twice counts as
    // one change.
    TRect r = Bounds(left, top, std::max(width, 0), std::max(height, 0));
    if (r == bounds_)
        return;
    SetBoundsRaw(r);
    // While PlaceAnchored moves the control, a nested SetBounds, say from a ClientResized hook,
    // must not turn the calculated rectangle into the new reference.
    if (!placingAnchored_)
        TakeAnchorReference();
    if (parent_ && align_ != alNone)
        parent_->AlignControls();
}

void TControl::SetVisible(bool v)
{
    if (!Change(visible_, v))
        return;
    // Without a parent a Qt widget is a window of its own, so the wish is only stored and
    // SetParent applies it.
    if (parent_)
        QWidget::setVisible(v);
    if (parent_ && align_ != alNone)
        parent_->AlignControls();
}

void TControl::SetEnabled(bool v)
{
    if (!Change(enabled_, v))
        return;
    QWidget::setEnabled(v);
    EnabledChanged();
    Invalidate();
}

void TControl::SetAlign(Tk::TAlign a)
{
    if (!Change(align_, a))
        return;
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetAnchors(Tk::TAnchors a)
{
    if (!Change(anchors_, a))
        return;
    TakeAnchorReference();
}

void TControl::TakeAnchorReference()
{
    if (parent_)
        anchoring_.TakeReference(bounds_, {parent_->AsControl()->ClientWidth(), parent_->AsControl()->ClientHeight()});
    else
        anchoring_.TakeReference(bounds_);
}

void TControl::PlaceAnchored(TSize parentClient)
{
    if (align_ != alNone)
        return;
    const std::optional<TRect> r = anchoring_.Place(anchors_, parentClient);
    if (!r)
        return;
    placingAnchored_ = true;
    SetBoundsRaw(*r);
    placingAnchored_ = false;
}

void TControl::SetCaption(const String& text)
{
    if (!Change(caption_, text))
        return;
    TextChanged();
}

// Looked up through the parents at each call, so color_ may hold an unused value while
// parentColor_ is set.
TColor TControl::Color() const
{
    if (parentColor_ && parent_)
        return parent_->AsControl()->Color();
    return color_;
}

void TControl::SetColor(TColor c)
{
    // A colour of its own, even the one it had: the control stops following
    // its parent's.
    const bool wasParents = std::exchange(parentColor_, false);
    // If color_ is already clWhite while the parent's clSilver shows, setting clWhite changes no
    // stored colour but does change the visible one, so the hook must still run.
    if (!Change(color_, c) && !wasParents)
        return;
    ColorChanged();
    ForEachChild([](TControl* c) { c->ParentColorChanged(); });
}

void TControl::SetParentColor(bool v)
{
    if (!Change(parentColor_, v))
        return;
    ColorChanged();
}

void TControl::ParentColorChanged()
{
    if (parentColor_)
        ColorChanged();
}

void TControl::SetFont(const TFont& f)
{
    // Cleared before the comparison: setting even the font it already has makes the control stop
    // following its parent's.
    parentFont_ = false;
    if (!Change(font_, f))
        return;
    setFont(font_.ToQFont());
    FontChanged();
    ForEachChild([](TControl* c) { c->ParentFontChanged(); });
}

void TControl::SetParentFont(bool v)
{
    if (!Change(parentFont_, v))
        return;
    if (v)
        ParentFontChanged();
}

// Fonts are copied, not looked up like colours, so a change has to travel down the tree through
// this call. It stops at a control with a font of its own or one that already has the new font.
void TControl::ParentFontChanged()
{
    if (!parentFont_ || !parent_ || parent_->AsControl()->Font() == font_)
        return;
    font_ = parent_->AsControl()->Font();
    setFont(font_.ToQFont());
    FontChanged();
    ForEachChild([](TControl* c) { c->ParentFontChanged(); });
}

void TControl::SetHint(const String& h)
{
    if (!Change(hint_, h))
        return;
    setToolTip(h);
}

void TControl::Invalidate()
{
    // Qt merges several updates into one paint; this counter rises with each call.
    ++invalidateCount_;
    update();
}

void TControl::BringToFront() { raise(); }

void TControl::SetOpaque(bool v) { setAttribute(Qt::WA_OpaquePaintEvent, v); }

void TControl::Polish() { ensurePolished(); }

void TControl::showEvent(QShowEvent*)
{
    Guarded([this] { Shown(); });
}

intptr_t TControl::Perform(unsigned msg, intptr_t wparam, intptr_t lparam) { return WndProc(msg, wparam, lparam); }

intptr_t TControl::WndProc(unsigned msg, intptr_t, intptr_t lparam)
{
    switch (msg) {
    case CM_MOUSEENTER: CMMouseEnter(static_cast<int>(lparam)); return 0;
    case CM_MOUSELEAVE: CMMouseLeave(static_cast<int>(lparam)); return 0;
    default: return 0;
    }
}

void TControl::CMMouseEnter(int) {}
void TControl::CMMouseLeave(int) {}

void TControl::Click()
{
    if (OnClick && !Destroying())
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick && !Destroying())
        OnDblClick(this);
}

bool TControl::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    return BindNotifyEvent(event, {{"OnClick", &OnClick}, {"OnDblClick", &OnDblClick}}, handlers, handler);
}

void TControl::paintEvent(QPaintEvent*)
{
    // BeforePaint may move or resize the control. This pass would then draw for the old rectangle,
    // so it ends and asks for a new one; Paint runs only once the bounds hold still.
    const TRect before = bounds_;
    Guarded([this] { BeforePaint(); });
    if (bounds_ != before) {
        Invalidate();
        return;
    }
    {
        QPainter painter(this);
        TCanvas canvas(&painter);
        // Points at a local, so it is valid only during Paint and is cleared before the block
        // ends. Leaving the block also closes the painter before AfterPaint runs.
        canvas_ = &canvas;
        Guarded([this] { Paint(); });
        canvas_ = nullptr;
    }
    Guarded([this] { AfterPaint(); });
}

void TControl::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    Guarded([this, e] {
        if (e->button() == Qt::LeftButton)
            pressed_ = true;
    });
}

void TControl::mouseReleaseEvent(QMouseEvent* e)
{
    Guarded([this, e] {
        if (e->button() != Qt::LeftButton)
            return;
        // A click needs both press and release on the control. Qt sends the release here even when
        // the pointer was dragged away: on a control 100 wide, x = 99 still counts and x = 100
        // does not.
        const bool click = pressed_ && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click)
            Click();
    });
}

// The second press of a double click arrives as a double click, never as a
// second click.
void TControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    Guarded([this, e] {
        // Keeps the release that follows the double click from counting as another click.
        pressed_ = false;
        if (e->button() == Qt::LeftButton)
            DblClick();
    });
}

void TControl::enterEvent(QEnterEvent*)
{
    Guarded([this] { Perform(CM_MOUSEENTER, 0, 0); });
}

void TControl::leaveEvent(QEvent*)
{
    Guarded([this] {
        // A window system reports leaves that are none: a window manager's
        // grab as it maps or raises a window elsewhere takes the pointer from
        // the control for a moment while it rests on it. The pointer has left
        // only when it is somewhere else now, or over another window on top.
        if (TPointerPoll::RestsOn(this)) {
            // The window system will not tell the real leave either: it has
            // the pointer gone already.
            WatchForLeave();
            return;
        }
        Perform(CM_MOUSELEAVE, 0, 0);
    });
}

void TControl::WatchForLeave()
{
    // Made at the first withheld leave and kept, so later ones only switch it on again.
    if (!leavePoll_)
        leavePoll_ = new TPointerPoll(this, [this] { LeavePollTick(); });
    leavePoll_->SetOn(true);
}

// Sends the leave that leaveEvent held back, once the pointer is really elsewhere. The poll goes
// off first, so a handler that runs an event loop gets no second leave from it.
void TControl::LeavePollTick()
{
    if (TPointerPoll::RestsOn(this))
        return;
    leavePoll_->SetOn(false);
    Perform(CM_MOUSELEAVE, 0, 0);
}

// Neither a mouse click nor the Tab key gives such a control the keyboard focus.
TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) { setFocusPolicy(Qt::NoFocus); }
