#include "BoardHighlight.h"

#include "BoardImage.h"
#include "CircleLooks.h"
#include "CircleMenu.h"
#include "CircleNames.h"
#include "Label.h"
#include "MainMenu.h"
#include "RadioPanel.h"

#include <algorithm>

namespace {
// A circle's width and height until its layout gives it its own.
constexpr int kDefaultSize = 65;
}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* owner)
    : TGraphicControl(owner),
      popupHost_(*this, *this, [this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); })
{
    SetBounds(0, 0, kDefaultSize, kDefaultSize);
    SetHighlightType(htSettings);
    // Keyboard users reach the circles with Tab and the arrow keys; Space
    // and Enter click.
    SetKeyboardFocusable(true);
}

TBoardHighlight::~TBoardHighlight() { DestroyComponents(); }

TBoardHighlight* AsCircle(TObject* p) { return ExactClass<TBoardHighlight>(p); }

TBoardImage* TBoardHighlight::Board() const { return AsBoard(Parent()); }

void TBoardHighlight::SetHighlightType(THighlightType t)
{
    if (!Change(highlightType_, t))
        return;
    const TCircleShade s = CircleShade(t);
    shadeColor_ = s.color;
    normalStrength_ = s.normal;
    glowStrength_ = s.glow;
    mediumStrength_ = s.medium;
    AccessStateChanged();
    Invalidate();
}

void TBoardHighlight::SetTitle(const String& t)
{
    if (!Change(title_, t))
        return;
    popupCaption_ = StripAmpersands(t);
    identName_ = MakeIdentName(t);
    // As the menu entry shows it, so a reader's name matches the menu's.
    SetAccessName(ShownCaption(t));
}

bool TBoardHighlight::IsLinkedWith(const TBoardHighlight* other) const
{
    return other && other->title_ == title_ && other->highlightType_ == highlightType_;
}

std::vector<TBoardHighlight*> TBoardHighlight::LinkGroup() const
{
    std::vector<TBoardHighlight*> group;
    TBoardImage* board = Board();
    if (!board)
        return group;
    for (int i = 0, n = board->ControlCount(); i < n; ++i) {
        auto* c = AsCircle(board->Controls(i));
        if (c && IsLinkedWith(c))
            group.push_back(c);
    }
    return group;
}

std::vector<TBoardHighlight*> TBoardHighlight::LinkedCircles() const
{
    std::vector<TBoardHighlight*> linked = LinkGroup();
    linked.erase(std::remove(linked.begin(), linked.end(), this), linked.end());
    return linked;
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* panel)
{
    // A panel may be shared only within one link group: another is refused.
    if (SharedOutsideTheGroup(panel))
        return;
    Change(radioPanel_, panel);
}

bool TBoardHighlight::SharedOutsideTheGroup(const TRadioPanel* panel) const
{
    const TWinControl* parent = Parent();
    if (!panel || !parent)
        return false;
    for (int i = 0, n = parent->ControlCount(); i < n; ++i) {
        const TBoardHighlight* c = AsCircle(parent->Controls(i));
        if (c && c != this && c->radioPanel_ == panel && !IsLinkedWith(c))
            return true;
    }
    return false;
}

bool TBoardHighlight::IsReference(const String& property) const
{
    return property == QLatin1String("RadioPanel") || TGraphicControl::IsReference(property);
}

void TBoardHighlight::SetReference(const String& property, TComponent* target)
{
    if (property != QLatin1String("RadioPanel")) {
        TGraphicControl::SetReference(property, target);
        return;
    }
    auto* panel = dynamic_cast<TRadioPanel*>(target);
    if (!panel)
        throw Exception(QStringLiteral("%1 is not a radio panel").arg(target->Name()));
    SetRadioPanel(panel);
}

void TBoardHighlight::Notification(TComponent* removed)
{
    if (removed == radioPanel_)
        radioPanel_ = nullptr;
    if (removed == boardMenu_)
        boardMenu_ = nullptr;
}

void TBoardHighlight::BuildShades()
{
    const TBoardImage* board = Board();
    const TGraphic* photo = board ? board->Picture().Graphic() : nullptr;
    const TBitmap under = PixelsBeneath(BoundsRect(), Parent() ? Parent()->Color() : clBtnFace, photo,
                                        board ? board->PictureRect() : TRect{});
    looks_.Make(under, {shadeColor_, normalStrength_, glowStrength_, mediumStrength_});
}

void TBoardHighlight::Prepare()
{
    BuildShades();
    if (TBoardImage* board = Board()) {
        boardMenu_ = board->Menu();
        AddMenuEntry();
    } else {
        boardMenu_ = nullptr;
    }
}

const TBitmap& TBoardHighlight::CurrentImage() const
{
    if (popupActive_ && hot_)
        return GlowImage();
    if (popupActive_ || hot_)
        return MediumImage();
    return NormalImage();
}

void TBoardHighlight::BeforePaint()
{
    if (!prepared_) {
        Prepare();
        prepared_ = true;
    }
}

void TBoardHighlight::Paint() { Canvas()->Draw(0, 0, CurrentImage()); }

void TBoardHighlight::CMMouseEnter(int forwarded)
{
    if (hot_)
        return;
    hot_ = true;
    AccessStateChanged();
    Invalidate();
    if (createPopup_)
        ShowPopup();
    if (forwarded == 1)
        return;
    for (TBoardHighlight* c : LinkedCircles())
        c->Perform(CM_MOUSEENTER, 0, 1);
}

void TBoardHighlight::CMMouseLeave(int forwarded)
{
    if (!hot_)
        return;
    LeavePopup();
    if (forwarded == 1)
        return;
    for (TBoardHighlight* c : LinkedCircles())
        c->Perform(CM_MOUSELEAVE, 0, 1);
}

String TBoardHighlight::AccessDescription() const
{
    switch (highlightType_) {
    case htOptions: return QStringLiteral("information only");
    case htCalibration: return QStringLiteral("calibration");
    case htSettings:
    default: return QStringLiteral("jumper settings");
    }
}

bool TBoardHighlight::AccessChecked() const
{
    // The popup closing clears Hot on the whole group; Pinned lives on the
    // circle that built the popup.
    if (!hot_)
        return false;
    if (Popup())
        return pinned_;
    for (const TBoardHighlight* c : LinkedCircles())
        if (c->Popup())
            return c->pinned_;
    return false;
}

void TBoardHighlight::AnnounceGroup()
{
    AccessStateChanged();
    for (TBoardHighlight* c : LinkedCircles())
        c->AccessStateChanged();
}

void TBoardHighlight::Click()
{
    TGraphicControl::Click();
    // The pointer is on the circle. If the circle went dark while it rested
    // there (its popup closed from the menu or the keyboard), light it and
    // show the popup again first: pinning a hidden popup would check its menu
    // entry for a window nobody sees.
    if (!hot_)
        CMMouseEnter(0);
    PinPopup();
}

void TBoardHighlight::PinPopup()
{
    if (Popup()) {
        SetPinned(true);
        SetMenuChecked(true);
    }
    if (Board())
        for (TBoardHighlight* c : LinkGroup())
            c->PinOwnPopup();
}

void TBoardHighlight::SetPinned(bool v)
{
    if (!Change(pinned_, v))
        return;
    // The whole group reads as pressed while the popup it shares is pinned.
    AnnounceGroup();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate)
{
    // Unconditional: the circle is raised even when its state stays, since
    // another circle may have been raised above it since.
    popupActive_ = active;
    BringToFront();
    Invalidate();
    if (!propagate || !Board())
        return;
    // Raising reorders the board's children, so take the list first.
    for (TBoardHighlight* c : LinkedCircles())
        c->SetPopupActive(active, false);
}

void TBoardHighlight::ClearHot()
{
    hot_ = false;
    AccessStateChanged();
    Invalidate();
}

// ---- Popup ----------------------------------------------------------------

void TBoardHighlight::ShowPopup()
{
    // A popup shown afresh, built or hidden until now, is not pinned: only a
    // click or the pointer moving into it pins it.
    if (!popupHost_.Showing())
        SetPinned(false);
    popupHost_.Show(PopupGuest());
}

TPopupGuest TBoardHighlight::PopupGuest() const
{
    TPopupGuest guest{popupCaption_, static_cast<int>(highlightType_), radioPanel_, std::nullopt};
    if (TBoardImage* board = Board())
        guest.boardOrigin = TPoint{board->OriginLeft(), board->OriginTop()};
    return guest;
}

void TBoardHighlight::LeavePopup()
{
    if (!Popup() || pinned_)
        return;
    if (popupHost_.PointerInside()) {
        popupHost_.SetCloseOnLeave(true);
        PinPopup();
    } else {
        ClosePopup();
    }
}

void TBoardHighlight::ClosePopup() { popupHost_.Close(); }

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&)
{
    SetMenuChecked(false);
    ClearHot();
    for (TBoardHighlight* c : LinkedCircles())
        c->ClearHot();
    // The keyboard focus comes back to the main window, on this circle; the
    // window becomes the active one when the popup was.
    TakeFocus(popupActive_);
}

void TBoardHighlight::DoneButtonClick(TObject*) { ClosePopup(); }

void TBoardHighlight::PinOwnPopup()
{
    if (!Popup())
        return;
    SetPinned(true);
    SetMenuChecked(true);
    popupHost_.Focus();
}

// ---- Group menus and the guided sequence -----------------------------------

TMenuItem* TBoardHighlight::OwnEntry() const { return CircleEntry(boardMenu_, highlightType_, title_); }

void TBoardHighlight::AddMenuEntry()
{
    AddCircleEntry(boardMenu_, highlightType_, title_, identName_, [this](TObject* sender) { MenuItemClick(sender); });
}

void TBoardHighlight::SetMenuChecked(bool checked)
{
    if (TMenuItem* entry = OwnEntry())
        entry->SetChecked(checked);
}

void TBoardHighlight::MenuItemClick(TObject* Sender)
{
    auto* item = ExactClass<TMenuItem>(Sender);
    if (item && item->Checked()) {
        if (Popup()) {
            ClosePopup();
        } else if (Board()) {
            for (TBoardHighlight* c : LinkedCircles())
                if (c->Popup())
                    c->MenuItemClick(Sender);
        }
        return;
    }
    Perform(CM_MOUSEENTER, 0, 0);
    PinPopup();
    Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::StepSequence(int direction)
{
    const TMenuItem* entry = OwnEntry();
    if (!entry)
        return;
    TMenuItem* next = StepEntry(entry, direction);
    ClosePopup();
    // Not a menu item as the sender: the target opens and pins its popup
    // whatever its check mark.
    if (next->OnClick)
        next->OnClick(this);
}

void TBoardHighlight::PreviousButtonClick(TObject*) { StepSequence(-1); }
void TBoardHighlight::NextButtonClick(TObject*) { StepSequence(+1); }
