#include "PopupHost.h"

#include "Button.h"
#include "Monitors.h"
#include "PopupForm.h"
#include "PopupPlacement.h"
#include "RadioPanel.h"

TPopupHost::TPopupHost(TControl& circle, TPopupCircle& highlight, TCloseEvent onClose)
    : circle_(circle), highlight_(highlight), onClose_(std::move(onClose))
{}

bool TPopupHost::Showing() const { return popup_ && popup_->Showing(); }

void TPopupHost::Show(const TPopupGuest& guest)
{
    if (popup_) {
        popup_->ShowWindow();
        return;
    }
    // A linked circle may have built the group's popup already; it shows it.
    for (TForm* f : TForm::Forms())
        if (f->Caption() == guest.caption && f->Tag() == guest.tag)
            return;
    Build(guest);
}

void TPopupHost::Build(const TPopupGuest& guest)
{
    popup_ = new TPopupForm(&circle_, highlight_);
    popup_->SetBorderStyle(bsSizeToolWin);
    popup_->SetFormStyle(fsStayOnTop);
    popup_->SetAutoScroll(false);

    // The popup opens on the monitor of the circle's window.
    const TForm* form = circle_.ParentForm();
    const std::vector<TMonitor> monitors = Seams::Monitors();
    const TMonitor monitor = form ? MonitorOf(monitors, form->BoundsRect()) : Monitors::MainMonitor(monitors);
    TPopupRequest request = Request(guest);
    request.monitorOrigin = {monitor.Bounds.Left, monitor.Bounds.Top};
    const TPopupPlacement place = PlacePopup(request);
    if (guest.panel)
        HostPanel(*guest.panel, place.content);
    else
        popup_->SetBounds(popup_->Left(), popup_->Top(), PopupLayout::kDefaultOuter.Width,
                          PopupLayout::kDefaultOuter.Height);
    popup_->SetCaption(guest.caption);
    // The popup grows to the smallest outer size with whatever frame it has,
    // and its minimum is its size right after that: the contents' client
    // size, or the outer size without a panel, grown to the smallest. It is
    // met once the panel sits inside, so a panel anchored to the popup's
    // edges grows with it.
    popup_->SetMinSize(PopupLayout::kMinOuter.Width, PopupLayout::kMinOuter.Height, true);
    popup_->SetTag(guest.tag);
    popup_->SetPosition(poDesigned);

    popup_->OnClose = [this](TObject* sender, TCloseAction& action) {
        // Closed, the popup no longer watches the pointer leave it.
        popup_->SetCloseOnLeave(false);
        if (onClose_)
            onClose_(sender, action);
    };
    popup_->BuildChildren(guest.panel ? guest.panel->MemoHeight() : PopupLayout::kDefaultMemoHeight,
                          guest.panel ? guest.panel->Lines() : QStringList());
    // Keep the popup, frame and title bar included, on that monitor.
    popup_->PlaceOnScreen(place.wanted, monitor.WorkArea);

    popup_->ShowWindow();
    // The focus enters the panel from outside, so its OnEnter runs now, once
    // per building: a panel's starting values apply before its first use.
    // It lands on the panel's first control; a panel without one is entered
    // all the same, and the focus goes on to Done.
    if (guest.panel && guest.panel->FocusFirst())
        return;
    if (guest.panel)
        guest.panel->SetFocus();
    popup_->DoneButton()->SetFocus();
}

void TPopupHost::HostPanel(TRadioPanel& panel, TSize client)
{
    popup_->OnActivate = panel.OnActivate;
    popup_->OnDeactivate = panel.OnDeactivate;
    panel.SetBounds(0, 0, panel.Width(), panel.Height());
    panel.SetVisible(true);
    popup_->SetClientWidth(client.Width);
    popup_->SetClientHeight(client.Height);
    panel.SetParent(popup_);
    // From now on the panel follows its final anchors as they change.
    panel.SetAnchors(panel.FinalAnchors());
    panel.SetFinalAnchorsApplied();
}

TPopupRequest TPopupHost::Request(const TPopupGuest& guest) const
{
    TPopupRequest r;
    if (TRadioPanel* panel = guest.panel) {
        r.hasPanel = true;
        r.panel = {panel->Width(), panel->Height()};
        r.memoHeight = panel->MemoHeight();
        r.panelStored = {panel->Left(), panel->Top()};
    }
    if (TWinControl* parent = circle_.Parent()) {
        r.hasParent = true;
        r.parent = parent->BoundsRect();
        if (guest.boardOrigin) {
            r.onBoard = true;
            r.boardOrigin = *guest.boardOrigin;
        }
    }
    r.frame = popup_->FrameExtra();
    return r;
}

bool TPopupHost::PointerInside() const { return popup_ && popup_->ContainsScreenPoint(Seams::CursorPos()); }

void TPopupHost::SetCloseOnLeave(bool v)
{
    if (popup_)
        popup_->SetCloseOnLeave(v);
}

void TPopupHost::Focus()
{
    if (popup_)
        popup_->SetFocus();
}

void TPopupHost::Close()
{
    if (popup_)
        popup_->Close();
}
