// Popups and group menus on small test forms, away from the main window's
// layout: a board without a menu, a circle without a panel, a caption clash.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "MainMenu.h"
#include "Memo.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "TestAccess.h"
#include "TestSupport.h"

namespace {
struct TestBoard {
    TForm form{nullptr};
    TBoardImage* image = new TBoardImage(&form);
    explicit TestBoard(bool withMenu)
    {
        form.SetCaption(QStringLiteral("Test"));
        form.SetBounds(100, 100, 600, 500);
        image->SetParent(&form);
        image->SetCenterOnForm(false);
        image->SetBounds(50, 40, 200, 150);
        if (withMenu) {
            auto* menu = new TMainMenu(&form);
            auto* help = new TMenuItem(&form);
            help->SetCaption(QStringLiteral("&Help"));
            menu->Items()->Add(help);
            form.SetMenu(menu);
            image->SetMenu(menu);
        }
        form.ShowWindow();
    }
    TBoardHighlight* Circle(const char* title, THighlightType type = htSettings)
    {
        auto* h = new TBoardHighlight(&form);
        h->SetParent(image);
        h->SetBounds(10, 10, 30, 20);
        h->SetTitle(QString::fromLatin1(title));
        h->SetHighlightType(type);
        h->Prepare();
        return h;
    }
    // A circle whose radio panel, 193 by 153, is stored at the given place.
    TBoardHighlight* CircleWithPanel(const char* title, TPoint stored)
    {
        auto* panel = new TRadioPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(stored.X, stored.Y, 193, 153);
        TBoardHighlight* h = Circle(title);
        h->SetRadioPanel(panel);
        return h;
    }
};
}  // namespace

class PopupTest : public SeamTest {};

TEST_F(PopupTest, ACircleWithoutPanelGetsTheSmallPopupBelowTheBoard)
{
    TestBoard b(false);
    TBoardHighlight* h = b.Circle("Lonely");
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 194);
    EXPECT_EQ(p->Height(), 141);
    EXPECT_EQ(p->Left(), 50);
    EXPECT_EQ(p->Top(), 40 + 150 + 38);
    EXPECT_TRUE(StatusMemoOf(p)->Lines().isEmpty());
    EXPECT_EQ(p->ActiveControl(), p->DoneButton());
}

// A popup whose stored place lies below the screen ends wholly on it, frame
// and title bar included, although its frame is known only once shown.
TEST_F(PopupTest, APopupPlacedPastTheScreenEndsOnItFrameIncluded)
{
    Seam().screen = {1024, 768};
    TestBoard b(false);
    TBoardHighlight* h = b.CircleWithPanel("Far away", {2000, 2000});
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return TestAccess::FrameKnown(*p); }));
    ASSERT_GT(p->FrameExtra().Height, 0) << "the platform gave no frame";
    EXPECT_EQ(p->ClientWidth(), 193);
    EXPECT_EQ(p->ClientHeight(), 153 + 58 + 51);
    const QRect outer = p->frameGeometry();
    EXPECT_EQ(outer, QRect(p->Left(), p->Top(), p->Width(), p->Height()));
    EXPECT_EQ(outer.right() + 1, 1024);
    EXPECT_EQ(outer.bottom() + 1, 768);
    EXPECT_EQ(p->minimumSize() + QSize(p->FrameExtra().Width, p->FrameExtra().Height), outer.size());
}

// Whatever frame the popup was sized with before the window manager told
// the real one, a thicker one (as a maximized window's) or a thinner one, its
// client area ends at its contents' size, and so does its minimum.
TEST_F(PopupTest, TheClientAreaIsTheContentsSizeWhateverFrameWasGuessed)
{
    const TFrameGuesses saved = TForm::KnownFrames();
    for (const TFrameMargins guess : {TFrameMargins{5, 42, 5, 5}, TFrameMargins{0, 0, 0, 0}}) {
        TestBoard b(false);
        TBoardHighlight* h = b.CircleWithPanel("Guessed", {300, 20});
        TForm::KnownFrames().Learn(TFrameKind::Tool, guess);
        h->Perform(CM_MOUSEENTER, 0, 0);
        TPopupForm* p = h->Popup();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return TestAccess::FrameKnown(*p); }));
        ASSERT_NE(p->FrameMargins(), guess) << "the platform's frame must differ from the guess";
        const TSize extra = p->FrameExtra();
        EXPECT_EQ(p->geometry().size(), QSize(193, 262)) << "guess " << guess.Top;
        EXPECT_EQ(p->minimumSize(), QSize(193, 262)) << "guess " << guess.Top;
        EXPECT_EQ(QSize(p->Width(), p->Height()), QSize(193 + extra.Width, 262 + extra.Height));
        EXPECT_EQ(p->frameGeometry(), QRect(p->Left(), p->Top(), p->Width(), p->Height()));
    }
    TForm::KnownFrames() = saved;
}

// On a desktop of two monitors the popup opens on the one holding the main
// window: at the same place relative to that monitor's corner as on the
// primary, and kept inside that monitor's area.
TEST_F(PopupTest, APopupOpensOnTheMonitorOfItsWindow)
{
    const TMonitor primary{Bounds(0, 0, 1366, 768), Bounds(0, 0, 1366, 740), true};
    const TMonitor right{Bounds(1366, 0, 1280, 1024), Bounds(1366, 0, 1280, 1000), false};
    auto open = [](const std::vector<TMonitor>& monitors, int formLeft, TPoint stored) {
        Seam().monitors = monitors;
        TestBoard b(false);
        b.form.SetLeft(formLeft);
        TBoardHighlight* h = b.CircleWithPanel("Where", stored);
        h->Perform(CM_MOUSEENTER, 0, 0);
        TPopupForm* p = h->Popup();
        if (!p || !WaitUntil([&] { return TestAccess::FrameKnown(*p); }))
            return TRect{};
        return Bounds(p->Left(), p->Top(), p->Width(), p->Height());
    };
    const TRect alone = open({primary}, 100, {300, 20});
    const TRect onPrimary = open({primary, right}, 100, {300, 20});
    const TRect onRight = open({primary, right}, 1500, {300, 20});
    EXPECT_EQ(onPrimary, alone);
    EXPECT_EQ(onRight, Bounds(alone.Left + 1366, alone.Top, alone.Width(), alone.Height()));
    const TRect farOnRight = open({primary, right}, 1500, {2000, 2000});
    EXPECT_EQ(farOnRight.Right, 2646);
    EXPECT_EQ(farOnRight.Bottom, 1000);
}

TEST_F(PopupTest, WithoutAMenuPreviousAndNextDoNothingAndDoneCloses)
{
    TestBoard b(false);
    TBoardHighlight* h = b.Circle("One");
    h->Click();
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    EXPECT_EQ(h->BoardMenu(), nullptr);
    NextButtonOf(p)->Click();
    PreviousButtonOf(p)->Click();
    EXPECT_TRUE(p->isVisible());
    p->DoneButton()->Click();
    EXPECT_FALSE(p->isVisible());
}

TEST_F(PopupTest, GroupMenusGoBeforeHelpInKindOrderAndSingleEntriesReopen)
{
    TestBoard b(true);
    b.Circle("Blue", htOptions);
    TBoardHighlight* red = b.Circle("Red", htCalibration);
    TBoardHighlight* yellow = b.Circle("Yellow");
    b.Circle("", htSettings);  // no entry, the group exists already
    TMenuItem* root = b.form.Menu()->Items();
    QStringList captions;
    for (int i = 0; i < root->Count(); ++i)
        captions << root->Items(i)->Caption();
    EXPECT_EQ(captions, (QStringList{"&Settings", "&Calibration", "&Options", "&Help"}));
    EXPECT_EQ(root->Items(0)->Count(), 1);
    // A group of one entry: Next closes the popup and opens it again, pinned.
    root->Items(0)->Items(0)->Click();
    TPopupForm* p = yellow->Popup();
    ASSERT_TRUE(p && p->isVisible());
    NextButtonOf(p)->Click();
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(yellow->Pinned());
    EXPECT_TRUE(root->Items(0)->Items(0)->Checked());
    EXPECT_EQ(red->Popup(), nullptr);
}

TEST_F(PopupTest, ACircleWhoseCaptionAndTagMatchAnotherWindowBuildsNoPopup)
{
    TestBoard b(false);
    b.form.SetTag(0);
    TBoardHighlight* h = b.Circle("Test", htOptions);  // blue: tag 0, caption "Test"
    h->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(h->Popup(), nullptr);
    EXPECT_TRUE(h->Hot());
}

TEST_F(PopupTest, EachCircleGlowsOnlyWhileItsOwnPopupIsActive)
{
    TestBoard b(false);
    TBoardHighlight* one = b.Circle("One");
    TBoardHighlight* two = b.Circle("Two");
    one->Click();
    one->Perform(CM_MOUSEENTER, 0, 0);
    two->Perform(CM_MOUSEENTER, 0, 0);
    two->Click();
    EXPECT_TRUE(WaitUntil([&] { return two->PopupActive() && !one->PopupActive(); }));
    EXPECT_TRUE(two->PopupActive());
    EXPECT_FALSE(one->PopupActive());
    EXPECT_EQ(&two->CurrentImage(), &two->GlowImage());
    EXPECT_EQ(&one->CurrentImage(), &one->MediumImage());  // hot, popup not active
    one->PinOwnPopup();
    EXPECT_TRUE(WaitUntil([&] { return one->PopupActive() && !two->PopupActive(); }));
    EXPECT_TRUE(one->PopupActive());
    EXPECT_FALSE(two->PopupActive());
}

TEST_F(PopupTest, StartSequenceWithAFirstThatMakesNoPopupOnlyLightsIt)
{
    TestBoard b(true);
    TBoardHighlight* h = b.Circle("Quiet");
    h->SetCreatePopup(false);
    b.image->SetFirst(h);
    b.image->StartSequence();
    EXPECT_TRUE(h->Hot());
    EXPECT_EQ(h->Popup(), nullptr);
    EXPECT_FALSE(h->Pinned());
}

// A panel is entered once per building of its popup; one without a control
// to take the focus passes it on to Done. Showing the popup again,
// pinning it, or another window taking the focus and giving it back leaves
// the popup's focused control as it was, so the panel is not entered again;
// only the focus coming in from another control of the popup enters it.
TEST_F(PopupTest, ThePanelIsEnteredOnlyWhenTheFocusComesInFromThePopup)
{
    TestBoard b(false);
    auto* panel = new TRadioPanel(&b.form);
    panel->SetParent(&b.form);
    int enters = 0;
    panel->OnEnter = [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++enters;
    };
    TBoardHighlight* h = b.Circle("Entered");
    h->SetRadioPanel(panel);

    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ActiveControl(), p->DoneButton());
    EXPECT_EQ(enters, 1);

    p->Close();  // hidden, and shown again by the next visit
    ASSERT_FALSE(p->isVisible());
    h->Perform(CM_MOUSEENTER, 0, 0);
    ProcessEvents(30);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(enters, 1);

    h->Click();  // pins it and gives it the focus
    ProcessEvents(30);
    EXPECT_TRUE(h->Pinned());
    EXPECT_EQ(enters, 1);

    b.form.SetFocus();
    ProcessEvents(30);
    h->PinOwnPopup();
    ProcessEvents(30);
    EXPECT_EQ(p->ActiveControl(), p->DoneButton());
    EXPECT_EQ(enters, 1);

    p->DoneButton()->SetFocus();
    panel->SetFocus();
    EXPECT_EQ(enters, 2);
}

// The pointer leaving any circle of a group leaves the group: the popup,
// built by another circle of the group, closes and every circle rests again.
TEST_F(PopupTest, LeavingAnyCircleOfAGroupClosesItsPopupAndDarkensAll)
{
    TestBoard b(false);
    TBoardHighlight* builder = b.Circle("Group");
    TBoardHighlight* other = b.Circle("Group");
    builder->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = builder->Popup();
    ASSERT_NE(p, nullptr);
    builder->Perform(CM_MOUSELEAVE, 0, 0);  // the pointer is away from the popup
    ASSERT_FALSE(p->isVisible());

    other->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(p->isVisible());
    for (TBoardHighlight* h : {builder, other})
        ASSERT_EQ(&h->CurrentImage(), &h->MediumImage());
    other->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(p->isVisible());
    for (TBoardHighlight* h : {builder, other})
        EXPECT_EQ(&h->CurrentImage(), &h->NormalImage()) << "a circle of the group stays lit";
}

// A panel along an edge of the monitor (its work area smaller than the
// monitor) does not move a popup that stands clear of it: the stored places
// count from the monitor's corner.
TEST_F(PopupTest, APanelOnTheDesktopDoesNotShiftPopups)
{
    auto open = [](const TMonitor& monitor) {
        Seam().monitors = {monitor};
        TestBoard b(false);
        TBoardHighlight* h = b.CircleWithPanel("Where", {300, 200});
        h->Perform(CM_MOUSEENTER, 0, 0);
        TPopupForm* p = h->Popup();
        if (!p || !WaitUntil([&] { return TestAccess::FrameKnown(*p); }))
            return QRect();
        return p->frameGeometry();
    };
    const QRect bare = open({Bounds(0, 0, 1366, 768), Bounds(0, 0, 1366, 768), true});
    ASSERT_FALSE(bare.isEmpty());
    EXPECT_EQ(open({Bounds(0, 0, 1366, 768), Bounds(0, 30, 1366, 738), true}), bare) << "a panel at the top";
    EXPECT_EQ(open({Bounds(0, 0, 1366, 768), Bounds(48, 0, 1318, 768), true}), bare) << "a panel at the left";
}
