#include "BoardHighlight.h"

#include "BoardImage.h"
#include "Button.h"
#include "CircleLooks.h"
#include "CircleMenu.h"
#include "CircleNames.h"
#include "EllipseShade.h"
#include "Label.h"
#include "MainMenu.h"
#include "Monitors.h"
#include "PopupForm.h"
#include "PopupPlacement.h"
#include "RadioPanel.h"

#include <algorithm>

namespace {
// A circle's width and height until its layout gives it its own.
constexpr int kDefaultSize = 65;
}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, kDefaultSize, kDefaultSize);
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() { DestroyComponents(); }

TBoardImage* TBoardHighlight::Board() const { return ExactClass<TBoardImage>(Parent()); }

void TBoardHighlight::SetHighlightType(THighlightType t)
{
    if (t == highlightType_ && shadeColor_ != 0)
        return;
    highlightType_ = t;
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
        auto* c = ExactClass<TBoardHighlight>(board->Controls(i));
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
    if (panel == radioPanel_)
        return;
    if (!panel) {
        radioPanel_ = nullptr;
        return;
    }
    // A panel may be shared only within one link group.
    if (TWinControl* parent = Parent()) {
        for (int i = 0, n = parent->ControlCount(); i < n; ++i) {
            auto* c = ExactClass<TBoardHighlight>(parent->Controls(i));
            if (c && c != this && c->radioPanel_ == panel && !IsLinkedWith(c))
                return;
        }
    }
    radioPanel_ = panel;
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
    const TBoardImage* board = dynamic_cast<TBoardImage*>(Parent());
    const TGraphic* photo = board ? board->Picture().Graphic() : nullptr;
    const TBitmap under = PixelsBeneath(BoundsRect(), Parent() ? Parent()->Color() : clBtnFace, photo,
                                        board ? board->PictureRect() : TRect{});
    normalImage_ = under;
    glowImage_ = under;
    mediumImage_ = under;
    if (Width() < 2 || Height() < 2)
        return;  // too thin to have an inside to shade
    const TRingWeights weights = RingWeights(Width(), Height());
    const TLook looks[] = {{&normalImage_, normalStrength_, false},
                           {&glowImage_, glowStrength_, true},
                           {&mediumImage_, mediumStrength_, false}};
    ShadeLooks(looks, 3, weights, shadeColor_);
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
        return glowImage_;
    if (popupActive_ || hot_)
        return mediumImage_;
    return normalImage_;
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
    if (popup_)
        return pinned_;
    for (const TBoardHighlight* c : LinkedCircles())
        if (c->popup_)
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
    if (popup_) {
        pinned_ = true;
        SetMenuChecked(true);
    }
    if (Board())
        for (TBoardHighlight* c : LinkGroup())
            c->PinOwnPopup();
    AnnounceGroup();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate)
{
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
    if (popup_) {
        if (!popup_->Showing())
            SetPinned(false);
        popup_->ShowWindow();
        return;
    }
    // A linked circle may have built the group's popup already; it shows it.
    for (TForm* f : TForm::Forms())
        if (f->Caption() == popupCaption_ && f->Tag() == static_cast<int>(highlightType_))
            return;

    popup_ = new TPopupForm(this, *this);
    pinned_ = false;
    popup_->SetBorderStyle(bsSizeToolWin);
    popup_->SetFormStyle(fsStayOnTop);
    popup_->SetAutoScroll(false);

    // The popup opens on the monitor of the circle's window.
    const TForm* form = ParentForm();
    const std::vector<TMonitor> monitors = Seams::Monitors();
    const TMonitor monitor = form ? MonitorOf(monitors, form->BoundsRect()) : Monitors::MainMonitor(monitors);
    TPopupRequest request = PopupRequest();
    request.monitorOrigin = {monitor.Bounds.Left, monitor.Bounds.Top};
    const TPopupPlacement place = PlacePopup(request, monitor.WorkArea);
    if (radioPanel_) {
        HostPanel(place.content);
        popup_->SetContentSize(place.content);
    } else
        popup_->SetBounds(popup_->Left(), popup_->Top(), PopupLayout::kDefaultOuter.Width,
                          PopupLayout::kDefaultOuter.Height);
    popup_->SetCaption(popupCaption_);
    // The minimum outer size is met once the panel sits inside, so a panel
    // anchored to the popup's edges grows with it.
    if (place.client.Width != place.content.Width)
        popup_->SetClientWidth(place.client.Width);
    if (place.client.Height != place.content.Height)
        popup_->SetClientHeight(place.client.Height);
    popup_->SetMinSize(popup_->Width(), popup_->Height());
    popup_->SetTag(static_cast<int>(highlightType_));
    popup_->SetPosition(poDesigned);

    popup_->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); };
    popup_->BuildChildren(radioPanel_ ? radioPanel_->MemoHeight() : PopupLayout::kDefaultMemoHeight,
                          radioPanel_ ? radioPanel_->Lines() : QStringList());
    // Keep the popup, frame and title bar included, on that monitor.
    popup_->PlaceOnScreen(place.wanted, monitor.WorkArea);

    popup_->ShowWindow();
    if (radioPanel_)
        radioPanel_->SetFocus();
    else
        popup_->DoneButton()->SetFocus();
}

void TBoardHighlight::HostPanel(TSize client)
{
    popup_->OnActivate = radioPanel_->OnActivate;
    popup_->OnDeactivate = radioPanel_->OnDeactivate;
    radioPanel_->SetBounds(0, 0, radioPanel_->Width(), radioPanel_->Height());
    radioPanel_->SetVisible(true);
    popup_->SetClientWidth(client.Width);
    popup_->SetClientHeight(client.Height);
    radioPanel_->SetParent(popup_);
    // From now on the panel follows its final anchors as they change.
    radioPanel_->SetAnchors(radioPanel_->FinalAnchors());
    radioPanel_->SetFinalAnchorsApplied();
}

TPopupRequest TBoardHighlight::PopupRequest() const
{
    TPopupRequest r;
    if (radioPanel_) {
        r.hasPanel = true;
        r.panel = {radioPanel_->Width(), radioPanel_->Height()};
        r.memoHeight = radioPanel_->MemoHeight();
        r.panelStored = {radioPanel_->Left(), radioPanel_->Top()};
    }
    if (TWinControl* parent = Parent()) {
        r.hasParent = true;
        r.parent = parent->BoundsRect();
        if (TBoardImage* board = Board()) {
            r.onBoard = true;
            r.boardOrigin = {board->OriginLeft(), board->OriginTop()};
        }
    }
    r.frame = popup_->FrameExtra();
    return r;
}

void TBoardHighlight::LeavePopup()
{
    if (!popup_ || pinned_)
        return;
    if (popup_->ContainsScreenPoint(Seams::CursorPos())) {
        popup_->SetCloseOnLeave(true);
        PinPopup();
    } else {
        ClosePopup();
    }
}

void TBoardHighlight::ClosePopup()
{
    if (popup_)
        popup_->Close();
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&)
{
    SetMenuChecked(false);
    if (popup_)
        popup_->SetCloseOnLeave(false);
    ClearHot();
    for (TBoardHighlight* c : LinkedCircles())
        c->ClearHot();
}

void TBoardHighlight::DoneButtonClick(TObject*) { ClosePopup(); }

void TBoardHighlight::PinOwnPopup()
{
    if (!popup_)
        return;
    pinned_ = true;
    SetMenuChecked(true);
    AnnounceGroup();
    popup_->SetFocus();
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
        if (popup_) {
            ClosePopup();
        } else if (Board()) {
            for (TBoardHighlight* c : LinkedCircles())
                if (c->popup_)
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
