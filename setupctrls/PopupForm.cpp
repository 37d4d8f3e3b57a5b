/*
 * Lays out the popup's controls and passes button clicks and activation changes on to the circle
 * behind highlight_. BuildChildren reads the client size once, so the popup must be sized before
 * the call; afterwards the anchors alone follow a resize. The pointer's leaving is handled here,
 * and closes the window only while closeOnLeave_ is set.
 */
#include "PopupForm.h"

#include "Button.h"
#include "Memo.h"
#include "PopupCircle.h"
#include "PopupPlacement.h"

using namespace PopupLayout;

TPopupForm::TPopupForm(TComponent* owner, TPopupCircle& highlight) : TForm(owner), highlight_(&highlight)
{
    WatchPointerLeaves();
}

void TPopupForm::SetCloseOnLeave(bool v)
{
    if (!Change(closeOnLeave_, v))
        return;
    // Reached only when the flag really changes, so polling starts and stops once per change.
    PollPointer(v);
}

void TPopupForm::BuildChildren(int memoHeight, const QStringList& lines)
{
    const int cw = ClientWidth(), ch = ClientHeight();

    PopupStatus = new TStatusBar(this);
    PopupStatus->SetName(QStringLiteral("PopupStatus"));
    PopupStatus->SetParent(this);
    PopupStatus->SetBounds(0, ch - kStatusHeight, cw, kStatusHeight);
    PopupStatus->SetAnchors(akLeft | akRight | akBottom);

    auto button = [&](const char* name, const char* caption, int left, Tk::TAnchors anchors, TNotifyEvent onClick) {
        auto* b = new TButton(this);
        b->SetName(QString::fromLatin1(name));
        b->SetParent(this);
        b->SetCaption(QString::fromLatin1(caption));
        b->SetBounds(left, ch - kButtonsAbove, kButtonWidth, kButtonHeight);
        b->SetAnchors(anchors);
        b->OnClick = std::move(onClick);
        return b;
    };
    TPopupCircle* h = highlight_;
    button("PreviousButton", "Previous", kMargin, akLeft | akBottom,
           [h](TObject* sender) { h->PreviousButtonClick(sender); });
    button("NextButton", "Next", (cw - kButtonWidth) / 2, akBottom,
           [h](TObject* sender) { h->NextButtonClick(sender); });
    done_ = button("DoneButton", "Done", cw - kDoneFromRight, akRight | akBottom,
                   [h](TObject* sender) { h->DoneButtonClick(sender); });

    auto* memo = new TMemo(this);
    memo->SetName(QStringLiteral("StatusMemo"));
    memo->SetParent(this);
    // Placed by its bottom edge, kMemoAbove over the client's bottom; anchored on all four sides,
    // it takes up any later growth.
    memo->SetBounds(kMargin, ch - kMemoAbove - memoHeight, cw - 2 * kMargin, memoHeight);
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    memo->SetReadOnly(true);
    memo->SetScrollBars(ssVertical);
    memo->SetLines(lines);
}

bool TPopupForm::ContainsScreenPoint(TPoint p) const { return Bounds(Left(), Top(), Width(), Height()).Contains(p); }

void TPopupForm::PointerLeft()
{
    // Moving onto a child control also counts as leaving, so the cursor's actual position decides.
    if (!Showing() || ContainsScreenPoint(Seams::CursorPos()))
        return;
    if (closeOnLeave_)
        Close();
}

void TPopupForm::Activate(bool active)
{
    // The circle owns the popup, so during destruction it may itself be half destroyed and must
    // not be called.
    if (!Destroying())
        highlight_->SetPopupActive(active, true);
    TForm::Activate(active);
}
