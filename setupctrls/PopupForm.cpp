#include "PopupForm.h"

#include "BoardHighlight.h"
#include "Button.h"
#include "Memo.h"
#include "PopupPlacement.h"

#include <algorithm>

using namespace PopupLayout;

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner) { WatchPointerLeaves(); }

void TPopupForm::PlaceOnScreen(TPoint wanted, const TRect& area)
{
    wanted_ = wanted;
    area_ = area;
    placed_ = true;
    const TRect b = KeepOnArea(wanted, {Width(), Height()}, area);
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

void TPopupForm::FrameArrived()
{
    // The popup was sized and kept on the screen with a guessed frame; with
    // the real one its outer size may differ. The minimum is its outer size
    // right after sizing, so it follows.
    SetMinSize(std::max(kMinOuter.Width, Width()), std::max(kMinOuter.Height, Height()));
    if (placed_)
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

    auto button = [&](const char* name, const char* caption, int left, Tk::TAnchors anchors,
                      void (TBoardHighlight::*handler)(TObject*)) {
        auto* b = new TButton(this);
        b->SetName(QString::fromLatin1(name));
        b->SetParent(this);
        b->SetCaption(QString::fromLatin1(caption));
        b->SetBounds(left, ch - kButtonsAbove, kButtonWidth, kButtonHeight);
        b->SetAnchors(anchors);
        TBoardHighlight* h = Highlight;
        b->OnClick = [h, handler](TObject* sender) { (h->*handler)(sender); };
        return b;
    };
    previous_ = button("PreviousButton", "Previous", kMargin, akLeft | akBottom, &TBoardHighlight::PreviousButtonClick);
    next_ = button("NextButton", "Next", (cw - kButtonWidth) / 2, akBottom, &TBoardHighlight::NextButtonClick);
    done_ = button("DoneButton", "Done", cw - kDoneFromRight, akRight | akBottom, &TBoardHighlight::DoneButtonClick);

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
    if (CloseOnLeave)
        Close();
}

void TPopupForm::Activate(bool active)
{
    if (Highlight && !Destroying())
        Highlight->SetPopupActive(active, true);
    TForm::Activate(active);
}
