/*
 * Keeps the children of a windowed control in order for the keyboard and in place on screen, and
 * draws the bevelled panel built on it. ChildAdded sorts children into a list of windowed
 * controls, whose order is the tab order, and a list of drawn ones; TabChain flattens both,
 * through nested containers, into the sequence that FocusFirst and FocusStep search. AlignControls
 * lays the children out and records the client size it worked with, which resizeEvent compares to
 * decide whether a new pass is needed.
 */
#include "WinControl.h"

#include "Canvas.h"

#include <QApplication>

#include <algorithm>

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { setFocusPolicy(Qt::ClickFocus); }

TWinControl::~TWinControl()
{
    // Both steps run in the destructor's body because the child lists, being members, still exist
    // here and are gone right after it.
    DestroyComponents();
    DetachChildren(this);
}

void TWinControl::DetachChildren(QWidget* container)
{
    // Children that outlive this part of the container (Qt frees them later,
    // or their owner does) must not call back into it.
    for (QObject* o : container->children())
        if (auto* c = qobject_cast<TControl*>(o))
            c->DropParent();
    tabList_.clear();
}

int TWinControl::ControlCount() const
{
    int n = 0;
    for (QObject* o : const_cast<TWinControl*>(this)->ClientWidget()->children())
        if (qobject_cast<TControl*>(o))
            ++n;
    return n;
}

// The index counts only TControl children, in the order ControlCount counts them: with a plain
// QObject, A and B as children, Controls(1) is B. An index out of range gives null.
TControl* TWinControl::Controls(int index) const
{
    int n = 0;
    for (QObject* o : const_cast<TWinControl*>(this)->ClientWidget()->children())
        if (auto* c = qobject_cast<TControl*>(o)) {
            if (n == index)
                return c;
            ++n;
        }
    return nullptr;
}

// By index, not over a copy of the child list: a child that a callback
// creates or removes is seen or skipped as the loop goes.
void TWinControl::ForEachChild(const std::function<void(TControl*)>& fn) const
{
    for (int i = 0; i < ControlCount(); ++i)
        fn(Controls(i));
}

// A control contains itself; null is contained nowhere.
bool TWinControl::ContainsControl(const TControl* c) const
{
    for (; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::ChildAdded(TControl* child)
{
    if (auto* w = dynamic_cast<TWinControl*>(child)) {
        tabList_.push_back(w);
        ApplyTabOrder();
    } else {
        drawnList_.push_back(child);
    }
}

void TWinControl::ChildRemoved(TControl* child)
{
    // Both lists are searched by address, so no cast has to tell the child's kind; such a cast
    // would fail once the child's derived destructor has finished.
    auto it = std::find(tabList_.begin(), tabList_.end(), child);
    if (it != tabList_.end())
        tabList_.erase(it);
    std::erase(drawnList_, child);
}

std::vector<TControl*> TWinControl::DrawnTabOrder() const
{
    std::vector<TControl*> drawn;
    for (TControl* c : drawnList_)
        if (c->focusPolicy() != Qt::NoFocus)
            drawn.push_back(c);
    // Reading order is by Top, then Left: controls at (50,10), (10,10) and (0,30) come out as
    // (10,10), (50,10), (0,30). The stable sort leaves controls at the same spot in the order they
    // were added.
    if (DrawnControlsInReadingOrder())
        std::stable_sort(drawn.begin(), drawn.end(), [](const TControl* a, const TControl* b) {
            return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
        });
    return drawn;
}

// Depth first: a windowed control comes before its own children, and the drawn controls follow all
// their windowed siblings, wherever they stand on screen. A control wrapping an inner Qt widget
// counts as one stop and is not descended into.
void TWinControl::AppendTabChain(std::vector<TControl*>& out) const
{
    for (TWinControl* w : tabList_) {
        out.push_back(w);
        if (!w->Inner())
            w->AppendTabChain(out);
    }
    for (TControl* c : DrawnTabOrder())
        out.push_back(c);
}

std::vector<TControl*> TWinControl::TabChain() const
{
    std::vector<TControl*> chain;
    AppendTabChain(chain);
    return chain;
}

namespace {
void GiveFocus(TControl* c, Qt::FocusReason reason)
{
    // A windowed control has to go through TakeFocus, which also reports to its parent and may
    // focus an inner widget instead of the control itself.
    if (auto* w = dynamic_cast<TWinControl*>(c))
        w->TakeFocus(reason);
    else
        c->setFocus(reason);
}
}  // namespace

bool TWinControl::FocusFirst()
{
    for (TControl* c : TabChain())
        if (TakesTabFocus(c)) {
            GiveFocus(c, Qt::OtherFocusReason);
            return true;
        }
    return false;
}

bool TWinControl::FocusStep(bool forward)
{
    std::vector<TControl*> chain = TabChain();
    if (chain.empty())
        return false;
    // With the chain reversed, the same forward search below serves both directions.
    if (!forward)
        std::reverse(chain.begin(), chain.end());
    // Where the focus is now: the innermost control of the chain holding the
    // focused widget.
    auto here = chain.end();
    // Climbs from the focused widget through its parents, so focus in a wrapped Qt widget is
    // matched to the control around it.
    for (const QWidget* w = QApplication::focusWidget(); w && here == chain.end(); w = w->parentWidget())
        here = std::find(chain.begin(), chain.end(), w);
    const size_t n = chain.size();
    // With no match the search starts at the last place, so its first step wraps to index 0: for n
    // = 3, (2 + 1) % 3 = 0. The last step, k = n, comes back to the start, so a lone control can
    // take the focus again.
    const size_t start = here == chain.end() ? n - 1 : static_cast<size_t>(here - chain.begin());
    for (size_t k = 1; k <= n; ++k) {
        TControl* c = chain[(start + k) % n];
        if (TakesTabFocus(c)) {
            GiveFocus(c, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    // Unconditional: the order is the control's place in its parent's tab
    // list, kept there and not in a field; moving to where it is moves nothing.
    TWinControl* p = Parent();
    if (!p)
        return;
    auto& list = p->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The limit is the list's size without this control, so that size means the end. Moving A to 2
    // in A, B, C leaves B, C, and inserting at 2 gives B, C, A; a negative order becomes 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    p->ApplyTabOrder();
}

void TWinControl::ApplyTabOrder()
{
    // Linked front to back, since each call puts the second widget right behind the first. The
    // focus widgets are linked because they are what receives the keyboard.
    for (size_t i = 1; i < tabList_.size(); ++i)
        QWidget::setTabOrder(tabList_[i - 1]->FocusWidget(), tabList_[i]->FocusWidget());
}

void TWinControl::SetTabStop(bool v)
{
    // Unconditional: a wrapped Qt widget starts with a focus policy of its
    // own, which the first write puts right even when it stores no change.
    tabStop_ = v;
    // Without a tab stop the widget can still be focused by a click.
    FocusWidget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

TWinControl* TWinControl::ActiveControl() const
{
    const TControlParent* parent = Parent();
    return parent ? parent->ActiveControl() : nullptr;
}

void TWinControl::FocusControl(TWinControl* control)
{
    if (TControlParent* parent = Parent())
        parent->FocusControl(control);
}

void TWinControl::SetFocus() { TakeFocus(Qt::OtherFocusReason); }

void TWinControl::TakeFocus(Qt::FocusReason reason)
{
    FocusControl(this);
    FocusWidget()->setFocus(reason);
}

void TWinControl::DoEnter()
{
    if (OnEnter && !Destroying())
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit && !Destroying())
        OnExit(this);
}

void TWinControl::InsertChild(TComponent* child)
{
    auto* c = dynamic_cast<TControl*>(child);
    if (!c)
        throw Exception(
            QStringLiteral("a %1 cannot hold %2").arg(QString::fromLatin1(metaObject()->className()), child->Name()));
    // Reached only by controls; anything else has thrown above, before the tree was touched.
    c->SetParent(this);
}

bool TWinControl::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    return BindNotifyEvent(event, {{"OnEnter", &OnEnter}, {"OnExit", &OnExit}}, handlers, handler) ||
           TControl::BindEvent(event, handlers, handler);
}

void TWinControl::AlignControls()
{
    // Placing a child can lead back here; the pass already running finishes the job.
    if (aligning_)
        return;
    aligning_ = true;
    TRect client = ClientRect();
    // The space still free. Each aligned child takes a strip off it, so child order matters: in a
    // 200 by 100 client, a top child 20 high and then a left child 50 wide get (0,0,200,20) and
    // (0,20,50,100), leaving (50,20,200,100).
    int left = 0, top = 0, right = client.Width(), bottom = client.Height();
    std::vector<TControl*> clients;
    for (int i = 0, n = ControlCount(); i < n; ++i) {
        TControl* c = Controls(i);
        // A hidden aligned child gives up its strip; a hidden unaligned one still follows its
        // anchors.
        if (!c->Visible() && c->Align() != alNone)
            continue;
        switch (c->Align()) {
        case alTop:
            c->PlaceAligned(Bounds(left, top, right - left, c->Height()));
            top += c->Height();
            break;
        case alBottom:
            bottom -= c->Height();
            c->PlaceAligned(Bounds(left, bottom, right - left, c->Height()));
            break;
        case alLeft:
            c->PlaceAligned(Bounds(left, top, c->Width(), bottom - top));
            left += c->Width();
            break;
        case alRight:
            right -= c->Width();
            c->PlaceAligned(Bounds(right, top, c->Width(), bottom - top));
            break;
        case alClient: clients.push_back(c); break;
        case alNone: c->PlaceAnchored({client.Width(), client.Height()}); break;
        }
        c->NotifyParentResized();
    }
    // These wait until every strip is taken, and each gets the whole remainder, so several of them
    // overlap.
    for (TControl* c : clients)
        c->PlaceAligned({left, top, right, bottom});
    alignedWidth_ = client.Width();
    alignedHeight_ = client.Height();
    aligning_ = false;
}

void TWinControl::resizeEvent(QResizeEvent*)
{
    Guarded([this] {
        const TRect client = ClientRect();
        if (client.Width() != alignedWidth_ || client.Height() != alignedHeight_)
            AlignControls();
    });
}

TCustomPanel::TCustomPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::NameChanged(const String& oldName)
{
    // The caption follows the name only while it still equals the old one; a caption of its own
    // survives renaming.
    if (captionFromName_ && Caption() == oldName)
        SetCaption(Name());
}

void TCustomPanel::SetBevelInner(Tk::TBevelCut v)
{
    if (!Change(bevelInner_, v))
        return;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(Tk::TBevelCut v)
{
    if (!Change(bevelOuter_, v))
        return;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int v)
{
    if (!Change(bevelWidth_, v))
        return;
    Invalidate();
}

void TCustomPanel::SetBorderStyle(Tk::TBorderStyle v)
{
    if (!Change(borderStyle_, v))
        return;
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int v)
{
    if (!Change(borderWidth_, v))
        return;
    Invalidate();
}

namespace {
// Draws up to width rings, each one pixel thick, and shrinks r past them for the caller:
// (0,0,10,10) with width 2 becomes (2,2,8,8). It stops early when r is a pixel or less across.
void Frame(TCanvas& c, TRect& r, TColor topLeft, TColor bottomRight, int width)
{
    for (int i = 0; i < width && r.Width() > 1 && r.Height() > 1; ++i) {
        c.Brush.Color = topLeft;
        c.FillRect({r.Left, r.Top, r.Right, r.Top + 1});
        c.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
        // Painted second, so this colour wins the two corners both pairs of edges share.
        c.Brush.Color = bottomRight;
        c.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        c.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
}

void Bevel(TCanvas& c, TRect& r, Tk::TBevelCut cut, int width)
{
    if (cut == bvNone)
        return;
    if (cut == bvSpace) {
        // Takes the room of a bevel without painting, leaving the background visible.
        r = {r.Left + width, r.Top + width, r.Right - width, r.Bottom - width};
        return;
    }
    bool raised = cut == bvRaised;
    // Light from the top left: white there looks raised, gray there looks sunken.
    Frame(c, r, raised ? clWhite : clGray, raised ? clGray : clWhite, width);
}
}  // namespace

void TCustomPanel::Paint()
{
    TCanvas& c = *Canvas();
    // Shrinks from the outside in, so the order of the steps is the order of the frames. At 185 by
    // 41 with a single border, both bevels 1 wide and a border width of 2, r goes (1,1,184,40),
    // (2,2,183,39), (4,4,181,37), (5,5,180,36).
    TRect r = ClientRect();
    c.Brush.Color = Color();
    c.FillRect(r);
    if (borderStyle_ == bsSingle)
        Frame(c, r, clBlack, clBlack, 1);
    Bevel(c, r, bevelOuter_, bevelWidth_);
    r = {r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_, r.Bottom - borderWidth_};
    Bevel(c, r, bevelInner_, bevelWidth_);
    // Centred in the whole client area, not in r, so bevels and borders do not move the caption.
    if (!Caption().isEmpty())
        c.TextRect(ClientRect(), Caption(), Font(), Qt::AlignCenter);
}
