#include "PopupForm.h"

#include "Button.h"
#include "Memo.h"
#include "PopupCircle.h"
#include "PopupPlacement.h"

#include <algorithm>

using namespace PopupLayout;

TPopupForm::TPopupForm(TComponent* owner, TPopupCircle& highlight) : TForm(owner), highlight_(&highlight)
{
    WatchPointerLeaves();
}

void TPopupForm::SetCloseOnLeave(bool v)
{
    if (!Change(closeOnLeave_, v))
        return;
    PollPointer(v);
}

void TPopupForm::PlaceOnScreen(TPoint wanted, const TRect& area)
{
    wanted_ = wanted;
    area_ = area;
    placed_ = true;
    const TRect b = KeepOnArea(wanted, {Width(), Height()}, area);
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
    placedAt_ = {Left(), Top()};
}

void TPopupForm::FrameArrived()
{
    // The popup was sized and kept on the screen with a guessed frame, or an
    // earlier one; with the frame it has now it is sized again from its
    // contents (the smallest outer size may bind under one frame and not
    // under another) and kept on the screen again from the same wanted
    // place, unless the user has moved it since. The minimum is its outer
    // size right after sizing.
    const bool moved = placed_ && TPoint{Left(), Top()} != placedAt_;
    if (content_.Width > 0 && !moved) {
        const TSize frame = FrameExtra();
        SetClientWidth(std::max(content_.Width, kMinOuter.Width - frame.Width));
        SetClientHeight(std::max(content_.Height, kMinOuter.Height - frame.Height));
    }
    SetMinSize(std::max(kMinOuter.Width, Width()), std::max(kMinOuter.Height, Height()));
    if (placed_ && !moved)
        PlaceOnScreen(wanted_, area_);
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
    previous_ = button("PreviousButton", "Previous", kMargin, akLeft | akBottom,
                       [h](TObject* sender) { h->PreviousButtonClick(sender); });
    next_ = button("NextButton", "Next", (cw - kButtonWidth) / 2, akBottom,
                   [h](TObject* sender) { h->NextButtonClick(sender); });
    done_ = button("DoneButton", "Done", cw - kDoneFromRight, akRight | akBottom,
                   [h](TObject* sender) { h->DoneButtonClick(sender); });

    memo_ = new TMemo(this);
    memo_->SetName(QStringLiteral("StatusMemo"));
    memo_->SetParent(this);
    memo_->SetBounds(kMargin, ch - kMemoAbove - memoHeight, cw - 2 * kMargin, memoHeight);
    memo_->SetAnchors(akLeft | akTop | akRight | akBottom);
    memo_->SetReadOnly(true);
    memo_->SetScrollBars(ssVertical);
    memo_->SetLines(lines);
}

bool TPopupForm::ContainsScreenPoint(TPoint p) const { return Bounds(Left(), Top(), Width(), Height()).Contains(p); }

void TPopupForm::PointerLeft()
{
    if (!Showing() || ContainsScreenPoint(Seams::CursorPos()))
        return;
    if (closeOnLeave_)
        Close();
}

void TPopupForm::Activate(bool active)
{
    if (!Destroying())
        highlight_->SetPopupActive(active, true);
    TForm::Activate(active);
}
