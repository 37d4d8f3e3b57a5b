#include "PopupForm.h"

#include "BoardHighlight.h"
#include "Button.h"
#include "Memo.h"

#include <algorithm>

int KeepInside(int start, int size, int areaStart, int areaSize)
{
    if (start < areaStart)
        return areaStart;
    if (start + size > areaStart + areaSize)
        return areaStart + areaSize - size;
    return start;
}

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner)
{
    WatchPointerLeaves();
}

void TPopupForm::PlaceOnScreen(TPoint wanted)
{
    wanted_ = wanted;
    placed_ = true;
    const TRect area = Seams::WorkArea();
    SetBounds(KeepInside(wanted.X, Width(), area.Left, area.Width()),
              KeepInside(wanted.Y, Height(), area.Top, area.Height()), Width(), Height());
}

void TPopupForm::FrameArrived()
{
    // The popup was sized and kept on the screen with a guessed frame; with
    // the real one its outer size may differ. The minimum is its outer size
    // right after sizing, so it follows.
    SetMinSize(std::max(194, Width()), std::max(122, Height()));
    if (placed_)
        PlaceOnScreen(wanted_);
}

void TPopupForm::BuildChildren(int memoHeight, const QStringList& lines)
{
    const int cw = ClientWidth(), ch = ClientHeight(), m = memoHeight;

    PopupStatus = new TStatusBar(this);
    PopupStatus->SetName(QStringLiteral("PopupStatus"));
    PopupStatus->SetParent(this);
    PopupStatus->SetBounds(0, ch - 19, cw, 19);
    PopupStatus->SetAnchors(akLeft | akRight | akBottom);

    auto button = [&](const char* name, const char* caption, int left, Tk::TAnchors anchors,
                      void (TBoardHighlight::*handler)(TObject*)) {
        auto* b = new TButton(this);
        b->SetName(QString::fromLatin1(name));
        b->SetParent(this);
        b->SetCaption(QString::fromLatin1(caption));
        b->SetBounds(left, ch - 44, 58, 25);
        b->SetAnchors(anchors);
        TBoardHighlight* h = Highlight;
        b->OnClick = [h, handler](TObject* sender) { (h->*handler)(sender); };
        return b;
    };
    previous_ = button("PreviousButton", "Previous", 6, akLeft | akBottom, &TBoardHighlight::PreviousButtonClick);
    next_ = button("NextButton", "Next", (cw - 58) / 2, akBottom, &TBoardHighlight::NextButtonClick);
    done_ = button("DoneButton", "Done", cw - 64, akRight | akBottom, &TBoardHighlight::DoneButtonClick);

    memo_ = new TMemo(this);
    memo_->SetName(QStringLiteral("StatusMemo"));
    memo_->SetParent(this);
    memo_->SetBounds(6, ch - 50 - m, cw - 12, m);
    memo_->SetAnchors(akLeft | akTop | akRight | akBottom);
    memo_->SetReadOnly(true);
    memo_->SetScrollBars(ssVertical);
    memo_->SetLines(lines);
}

bool TPopupForm::ContainsScreenPoint(TPoint p) const
{
    return Bounds(Left(), Top(), Width(), Height()).Contains(p);
}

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
