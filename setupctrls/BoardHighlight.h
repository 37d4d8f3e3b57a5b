// A highlight circle over one feature of the card's photograph. It lights up
// when the pointer enters, shows its popup, pins it on a click, and owns an
// entry in a group menu. Circles of one board with equal Title and
// HighlightType are linked: they light together and share popup and entry.
#pragma once

#include "Canvas.h"
#include "CircleLooks.h"
#include "Control.h"
#include "PopupCircle.h"
#include "PopupHost.h"
#include "SetupTypes.h"

class TBoardImage;
class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

class TBoardHighlight : public TGraphicControl, public TPopupCircle {
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE SetCreatePopup)
    Q_PROPERTY(Setup::THighlightType HighlightType READ HighlightType WRITE SetHighlightType)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TBoardHighlight(TComponent* owner);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return createPopup_; }
    void SetCreatePopup(bool v) { Change(createPopup_, v); }
    Setup::THighlightType HighlightType() const { return highlightType_; }
    void SetHighlightType(Setup::THighlightType t);
    const String& Title() const { return title_; }
    void SetTitle(const String& t);
    TRadioPanel* RadioPanel() const { return radioPanel_; }
    void SetRadioPanel(TRadioPanel* panel);

    TColor ShadeColor() const { return shadeColor_; }
    float NormalStrength() const { return normalStrength_; }
    float GlowStrength() const { return glowStrength_; }
    float MediumStrength() const { return mediumStrength_; }
    // Each look is shaded the first time it is asked for (see TCircleLooks).
    const TBitmap& NormalImage() const { return looks_.Normal(); }
    const TBitmap& GlowImage() const { return looks_.Glow(); }
    const TBitmap& MediumImage() const { return looks_.Medium(); }
    // The look the next paint copies.
    const TBitmap& CurrentImage() const;

    bool Prepared() const { return prepared_; }
    bool Hot() const { return hot_; }
    bool PopupActive() const { return popupActive_; }
    bool Pinned() const { return pinned_; }
    TPopupForm* Popup() const { return popupHost_.Popup(); }
    const String& PopupCaption() const { return popupCaption_; }
    const String& IdentName() const { return identName_; }
    TMainMenu* BoardMenu() const { return boardMenu_; }

    // Linked circles of the same board, in the board's child order, this one
    // excluded; empty when the parent is not a board image.
    std::vector<TBoardHighlight*> LinkedCircles() const;
    // The link group this circle belongs to, itself included, in child order.
    std::vector<TBoardHighlight*> LinkGroup() const;
    bool IsLinkedWith(const TBoardHighlight* other) const;
    // Another circle, not linked with this one, already shows the panel.
    bool SharedOutsideTheGroup(const TRadioPanel* panel) const;

    // Makes the three looks afresh over what the board shows beneath the
    // circle now; each is blended when it is first shown.
    void BuildShades();
    // Builds the looks and the circle's menu entry (at the first paint).
    void Prepare();
    // Pins the popup this circle built, if any: checks the menu entry and
    // gives the popup the focus.
    void PinOwnPopup();
    // The group's popup became or stopped being the active window.
    void SetPopupActive(bool active, bool propagate) override;
    // Closes the popup this circle built, through the window's ordinary close.
    void ClosePopup();

    void Click() override;

    // A toggle button to screen readers, named by its title as the menus show
    // it, described by its kind, and pressed while the popup of its link
    // group is pinned; pressing it clicks it.
    TAccessRole AccessRole() const override { return TAccessRole::ToggleButton; }
    String AccessDescription() const override;
    bool AccessChecked() const override;

    bool IsReference(const String& property) const override;
    void SetReference(const String& property, TComponent* target) override;
    void Notification(TComponent* removed) override;

protected:
    // The looks and the menu entry are built at the first paint: by then the
    // circle stands where the layout put it over the photograph.
    void BeforePaint() override;
    void Paint() override;
    bool ClicksOnEnter() const override { return true; }
    void CMMouseEnter(int forwarded) override;
    void CMMouseLeave(int forwarded) override;

private:
    TBoardImage* Board() const;
    // Pins the link group's popup, whichever circle of the group built it.
    void PinPopup();
    void ClearHot();
    // Shows the popup, building it the first time.
    void ShowPopup();
    // What the popup is built around: the circle's caption, kind, panel and
    // board.
    TPopupGuest PopupGuest() const;
    // The pointer left the circle: pin the popup if the pointer went into it,
    // close it otherwise.
    void LeavePopup();
    // Every change of the pinned state comes through here: it is the pressed
    // state screen readers hear of.
    void SetPinned(bool v);
    // Tells screen readers of the link group's pressed state.
    void AnnounceGroup();

    // The circle's entry in its group menu; none before the first paint or
    // without a menu.
    TMenuItem* OwnEntry() const;
    void AddMenuEntry();
    void SetMenuChecked(bool checked);
    // Closes the popup and opens and pins the circle direction steps to in
    // the group menu.
    void StepSequence(int direction);

    // The handlers of the popup and of the menu entry.
    void PopupClosed(TObject* Sender, TCloseAction& Action);
    void DoneButtonClick(TObject* Sender) override;
    void PreviousButtonClick(TObject* Sender) override;
    void NextButtonClick(TObject* Sender) override;
    void MenuItemClick(TObject* Sender);

    bool createPopup_ = true;
    Setup::THighlightType highlightType_ = htOptions;
    String title_;
    TRadioPanel* radioPanel_ = nullptr;
    TColor shadeColor_ = 0;
    float normalStrength_ = 0, glowStrength_ = 0, mediumStrength_ = 0;
    TCircleLooks looks_;
    bool prepared_ = false;
    bool hot_ = false;
    bool popupActive_ = false;
    bool pinned_ = false;
    TPopupHost popupHost_;
    String popupCaption_;
    String identName_;
    TMainMenu* boardMenu_ = nullptr;
};

// The highlight circle p is, known by its exact class (see AsBoard); none
// for anything else.
TBoardHighlight* AsCircle(TObject* p);
