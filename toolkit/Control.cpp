/*
 * Joins a Qt widget to the component model: the control keeps its own bounds, colour, font and
 * flags, and passes changes on to Qt, its parent and its children. Most setters stop when the
 * value is unchanged, which also ends chains of notifications. Qt's events come in through the
 * overrides, run inside Guarded and end in hooks such as Paint, Click or WndProc. Layout goes
 * through the parent, which aligns its controls, while anchored ones are placed from a remembered
 * reference. The graphic control adds keyboard focus, arrow-key movement and a focus frame on top
 * of this.
 */
#include "Control.h"

#include "Canvas.h"
#include "InputKind.h"
#include "PointerPoll.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

TControl::TControl(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    setAttribute(Qt::WA_NoMousePropagation, false);
    setFont(font_.ToQFont());
}

TControl::~TControl()
{
    // Owned components go first, while this control and its link to the parent still work.
    DestroyComponents();
    if (parent_)
        parent_->ChildRemoved(this);
}

// Passes the question up from parent to parent; a control without one gives null.
TForm* TControl::ParentForm() const { return parent_ ? parent_->AsControl()->ParentForm() : nullptr; }

// The old parent is told only after parent_ has changed, so ParentLink no longer leads to it by
// then. The steps that ask the new parent for colour, font or client size come after the widget
// has moved.
void TControl::SetParent(TControlParent* parent)
{
    TControlParent* const old = parent_;
    if (!Change(parent_, parent))
        return;
    if (old)
        old->ChildRemoved(this);
    QWidget::setParent(parent ? parent->ClientWidget() : nullptr);
    // Qt's setParent moves the widget to (0, 0) and hides it, so the stored bounds are put back
    // here and the stored visibility just below. With a null parent it stays hidden instead of
    // becoming a window of its own.
    PlaceWidget();
    if (parent) {
        QWidget::setVisible(visible_);
        parent->ChildAdded(this);
        if (parentColor_)
            ColorChanged();
        // A followed font is copied into font_, unlike a followed colour, which Color() looks up;
        // hence the comparison here.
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

// The inner widget fills the whole control and must not be null. It needs the explicit show
// because setParent hides it.
void TControl::SetInner(QWidget* inner)
{
    if (!Change(inner_, inner))
        return;
    inner_->setParent(this);
    inner_->setGeometry(0, 0, Width(), Height());
    inner_->show();
}

String TControl::AccessName() const { return accessibleName(); }

// With the state in the name, "Age" marked invalid is spoken as "Age, invalid entry"; with no
// name, the state stands alone.
String TControl::AccessSpokenName() const
{
    const String name = AccessName();
    if (!AccessStateInName())
        return name;
    const String state = AccessDescription();
    if (state.isEmpty())
        return name;
    return name.isEmpty() ? state : name + QStringLiteral(", ") + state;
}

String TControl::AccessDescription() const
{
    // Qt's accessibility states have no invalid entry: readers hear it as
    // the control's description, in the words they use for that state.
    if (accessInvalid_)
        return QStringLiteral("invalid entry");
    return describedBy_ ? describedBy_->Caption() : String();
}

void TControl::SetAccessDescribedBy(TControl* label)
{
    // Copied before Change overwrites it, so this control can be taken off the old label's list.
    // The QPointer reads as null if that label has been destroyed.
    const QPointer<TControl> old = describedBy_;
    if (!Change(describedBy_, QPointer<TControl>(label)))
        return;
    if (old)
        std::erase(old->describes_, QPointer<TControl>(this));
    if (label)
        label->describes_.push_back(this);
    AccessStateChanged();
}

void TControl::SetAccessInvalid(bool v)
{
    if (!Change(accessInvalid_, v))
        return;
    AccessStateChanged();
}

void TControl::SetAccessName(const String& name)
{
    if (!Change(accessName_, name))
        return;
    setAccessibleName(name);  // Qt tells readers of the new name
}

// Reads the checked state and description afresh, so callers need not say what changed. While the
// control is being destroyed the change is still noted, but readers are not told.
void TControl::AccessStateChanged()
{
    const TStateAnnouncer::TChange change = announced_.Note(AccessChecked(), AccessDescription());
    if (change.Any() && !Destroying())
        TStateAnnouncer::Tell(this, change, AccessRole() == TAccessRole::ToggleButton, AccessStateInName());
}

// Moves the widget without clamping the size, taking a new anchor reference or asking the parent
// to align. PlaceAnchored depends on this; other callers who want those steps use SetBounds.
void TControl::SetBoundsRaw(const TRect& r)
{
    // Worked out before Change, which overwrites the old size.
    const bool resized = r.Width() != bounds_.Width() || r.Height() != bounds_.Height();
    if (!Change(bounds_, r))
        return;
    PlaceWidget();
    if (resized)
        ClientResized();
}

// Records the bounds without calling PlaceWidget, so the Qt widget is not moved; ClientResized
// still runs when the size differs.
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
    // A negative size becomes 0: a width of -5 is stored as 0.
    TRect r = Bounds(left, top, std::max(width, 0), std::max(height, 0));
    if (r == bounds_)
        return;
    SetBoundsRaw(r);
    // A placement made by anchoring must not become the new reference, or later ones would be
    // measured from bounds already adjusted. The flag covers calls that come back here from
    // ClientResized.
    if (!placingAnchored_)
        TakeAnchorReference();
    if (parent_ && align_ != alNone)
        parent_->AlignControls();
}

void TControl::SetVisible(bool v)
{
    if (!Change(visible_, v))
        return;
    // Showing a widget without a parent would open it as a top-level window, so the wish is only
    // stored and SetParent applies it.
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
    // Also runs when the control goes back to alNone, so that its siblings can take up the space
    // it gave back.
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetAnchors(Tk::TAnchors a)
{
    if (!Change(anchors_, a))
        return;
    TakeAnchorReference();
}

// Remembers the present bounds together with the parent's client size, the starting point for
// PlaceAnchored. Without a parent only the bounds are known, and SetParent takes the reference
// again.
void TControl::TakeAnchorReference()
{
    if (parent_)
        anchoring_.TakeReference(bounds_, {parent_->AsControl()->ClientWidth(), parent_->AsControl()->ClientHeight()});
    else
        anchoring_.TakeReference(bounds_);
}

void TControl::PlaceAnchored(TSize parentClient)
{
    // An aligned control gets its place from the parent's AlignControls, so its anchors are
    // ignored.
    if (align_ != alNone)
        return;
    const std::optional<TRect> r = anchoring_.Place(anchors_, parentClient);
    if (!r)
        return;
    placingAnchored_ = true;
    SetBoundsRaw(*r);
    placingAnchored_ = false;
}

// The loop walks a copy of describes_, because a described control that changes its label while
// being told would alter the list. Controls destroyed meanwhile read as null and are skipped.
void TControl::SetCaption(const String& text)
{
    if (!Change(caption_, text))
        return;
    TextChanged();
    // The controls this one describes read its caption as their description.
    for (const QPointer<TControl>& c : std::vector<QPointer<TControl>>(describes_))
        if (c)
            c->AccessStateChanged();
}

// A followed colour is looked up through the parents at each call and never stored in color_, so
// color_ may differ from what shows. Without a parent, color_ is used even when following.
TColor TControl::Color() const
{
    if (parentColor_ && parent_)
        return parent_->AsControl()->Color();
    return color_;
}

void TControl::SetColor(TColor c)
{
    // Unconditional: a colour of its own, even the one it had, ends following
    // the parent's colour.
    const bool wasParents = std::exchange(parentColor_, false);
    // Change stands first so that the colour is stored in either case. If color_ was already red
    // but the parent's blue was showing, setting red changes no field, yet the visible colour does
    // change; wasParents catches that.
    if (!Change(color_, c) && !wasParents)
        return;
    ColorChanged();
    ForEachChild([](TControl* c) { c->ParentColorChanged(); });
}

void TControl::SetParentColor(bool v)
{
    if (!Change(parentColor_, v))
        return;
    // Needed in both directions, since the colour in effect switches between color_ and the
    // parent's.
    ColorChanged();
}

void TControl::ParentColorChanged()
{
    if (parentColor_)
        ColorChanged();
}

void TControl::SetFont(const TFont& f)
{
    // Unconditional: a font of its own, even the one it had, ends following
    // the parent's font.
    parentFont_ = false;
    // An equal font needs no further notice even if it was followed until now, because font_
    // already held the parent's font.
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
    // Switching off changes nothing visible: font_ keeps the last font it followed.
    if (v)
        ParentFontChanged();
}

// Passes a font down the tree; the walk stops at a control with a font of its own or one that
// already has this font.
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

void TControl::Invalidate() { update(); }

void TControl::BringToFront() { raise(); }

void TControl::SetOpaque(bool v)
{
    // Unconditional: the attribute lives in Qt's widget, which only stores it.
    setAttribute(Qt::WA_OpaquePaintEvent, v);
}

void TControl::Polish() { ensurePolished(); }

void TControl::showEvent(QShowEvent*)
{
    Guarded([this] { Shown(); });
}

intptr_t TControl::Perform(unsigned msg, intptr_t wparam, intptr_t lparam) { return WndProc(msg, wparam, lparam); }

// Runs within Perform, not through a queue. Only lparam reaches the two hooks, and an unknown
// message gives 0.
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
    const TRect before = bounds_;
    Guarded([this] { BeforePaint(); });
    // BeforePaint may resize or move the control, which makes this paint event out of date, so a
    // new one is requested. BeforePaint has to settle: as long as it changes the bounds, Paint is
    // not reached.
    if (bounds_ != before) {
        Invalidate();
        return;
    }
    {
        // The block ends the painter before AfterPaint runs. canvas_ points at a local object, so
        // it is valid only during Paint and is cleared straight after.
        QPainter painter(this);
        TCanvas canvas(&painter);
        canvas_ = &canvas;
        Guarded([this] { Paint(); });
        canvas_ = nullptr;
    }
    Guarded([this] { AfterPaint(); });
}

void TControl::mousePressEvent(QMouseEvent* e)
{
    // Accepted for any button, so the press does not travel on to the parent widget.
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
        // A click needs both press and release on the control: dragging off and letting go outside
        // only clears pressed_.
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
        // Keeps the release that follows from counting as a click: press, release, double click,
        // release gives one Click and one DblClick.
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
    // Made at the first false leave, then switched on again for later ones.
    if (!leavePoll_)
        leavePoll_ = new TPointerPoll(this, [this] { LeavePollTick(); });
    leavePoll_->SetOn(true);
}

void TControl::LeavePollTick()
{
    if (TPointerPoll::RestsOn(this))
        return;
    // Switched off before the message, so one watch reports one leave.
    leavePoll_->SetOn(false);
    Perform(CM_MOUSELEAVE, 0, 0);
}

bool TakesTabFocus(const TControl* c)
{
    if (!c || !c->isVisible() || !c->isEnabled())
        return false;
    // An inner widget is the one that takes the focus, so its policy counts. Qt::StrongFocus
    // includes the tab bit and passes; Qt::ClickFocus does not.
    const QWidget* w = c->Inner() ? c->Inner() : c;
    return (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled();
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) { setFocusPolicy(Qt::NoFocus); }

void TGraphicControl::SetKeyboardFocusable(bool v)
{
    // Unconditional: the policy lives in Qt's widget, which only stores it.
    // Tab only: a click leaves the focus where it is.
    setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
    // focusInEvent later asks whether the last input was the keyboard, which needs the input to be
    // watched.
    if (v)
        TInputKind::Watch();
}

void TGraphicControl::TakeFocus(bool activate)
{
    if (!KeyboardFocusable() || Destroying())
        return;
    setFocus(Qt::OtherFocusReason);
    // Without activation, a control in an inactive window gets the keyboard only once that window
    // becomes active.
    if (activate && window()->isVisible())
        window()->activateWindow();
}

TGraphicControl* TGraphicControl::Beside(int direction) const
{
    TControlParent* parent = ParentLink();
    if (!parent)
        return nullptr;
    std::vector<TControl*> order = parent->DrawnTabOrder();
    // This control stays in the list even if it cannot take the focus now, because its position is
    // the starting point of the search.
    std::erase_if(order, [this](TControl* c) { return c != this && !TakesTabFocus(c); });
    const auto it = std::find(order.begin(), order.end(), this);
    if (it == order.end() || order.size() < 2)
        return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Adding n keeps the remainder from going negative: of three controls, a step of -1 from index
    // 0 gives 2, and a step of +1 from index 2 gives 0.
    const std::ptrdiff_t i = ((it - order.begin()) + direction + n) % n;
    return static_cast<TGraphicControl*>(order[static_cast<size_t>(i)]);
}

void TGraphicControl::keyPressEvent(QKeyEvent* e)
{
    bool taken = false;
    Guarded([&] {
        // Shift is not among these, so Shift with Space still clicks; the combinations listed go
        // on to the base class.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return;
        switch (e->key()) {
        case Qt::Key_Space:
            // Set before the repeat check, so a held key clicks once and its repeats are swallowed
            // instead of reaching the parent.
            taken = true;
            if (!e->isAutoRepeat())
                Click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!ClicksOnEnter())
                return;
            taken = true;
            if (!e->isAutoRepeat())
                Click();
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Up: {
            const bool forward = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down;
            // With no neighbour to go to, the arrow key is left untaken and goes on to the base
            // class.
            if (TGraphicControl* next = Beside(forward ? 1 : -1)) {
                taken = true;
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return;
        }
        default: return;
        }
    });
    if (taken)
        e->accept();
    else
        TControl::keyPressEvent(e);
}

void TGraphicControl::focusInEvent(QFocusEvent* e)
{
    TControl::focusInEvent(e);
    Guarded([this] {
        // The frame shows only when the focus came after keyboard input, so focus given after a
        // mouse action leaves the look unchanged.
        if (!Change(focusShown_, TInputKind::LastWasKeyboard()))
            return;
        Invalidate();
    });
}

void TGraphicControl::focusOutEvent(QFocusEvent* e)
{
    TControl::focusOutEvent(e);
    Guarded([this] {
        if (!Change(focusShown_, false))
            return;
        Invalidate();
    });
}

void TGraphicControl::paintEvent(QPaintEvent* e)
{
    // The base has closed its painter by the time it returns, so a second one may open here and
    // draw the frame over the control's own picture.
    TControl::paintEvent(e);
    if (!focusShown_)
        return;
    // A dotted frame one pixel wide along the edge, black and white by
    // turns, so that it shows on every colour beneath.
    QPainter painter(this);
    const int w = width(), h = height();
    auto dot = [&](int x, int y) { painter.fillRect(x, y, 1, 1, ((x + y) & 1) ? Qt::white : Qt::black); };
    for (int x = 0; x < w; ++x) {
        dot(x, 0);
        dot(x, h - 1);
    }
    // Starts at 1 and stops before h - 1, as the corners belong to the rows already drawn. The
    // colour depends on x + y, so (0, 0) is black, its neighbours (1, 0) and (0, 1) are white, and
    // the pattern runs on around that corner.
    for (int y = 1; y < h - 1; ++y) {
        dot(0, y);
        dot(w - 1, y);
    }
}
