// The main window as the program builds it: circles, group menus, popups and
// the guided sequence.
#include "Application.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "Edit.h"
#include "HelpForm.h"
#include "MainMenu.h"
#include "Memo.h"
#include "PointerPoll.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "SetupSupporter.h"
#include "ShownMainWindow.h"
#include "TechForm.h"
#include "TestSupport.h"
#include "template.h"
#include <QPushButton>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <iterator>

namespace {
QStringList Captions(TMenuItem* item)
{
    QStringList out;
    for (int i = 0; i < item->Count(); ++i)
        out << item->Items(i)->Caption();
    return out;
}

TMenuItem* Entry(TMainForm& form, const QString& group, const QString& title)
{
    TMenuItem* root = form.MainMenu1->Items();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == group)
            for (int j = 0; j < root->Items(i)->Count(); ++j)
                if (root->Items(i)->Items(j)->Caption() == title)
                    return root->Items(i)->Items(j);
    return nullptr;
}

// The popups of the application that are showing, by caption.
QStringList ShownPopups()
{
    QStringList out;
    for (TForm* f : TForm::Forms())
        if (dynamic_cast<TPopupForm*>(f) && f->isVisible())
            out << f->Caption();
    return out;
}

int PopupCount()
{
    int n = 0;
    for (TForm* f : TForm::Forms())
        n += dynamic_cast<TPopupForm*>(f) != nullptr;
    return n;
}

class MainWindowTest : public ShownMainWindowTest {
protected:
    void Choose(const QString& group, const QString& title) { Entry(*form, group, title)->Click(); }
};
}  // namespace

TEST_F(MainWindowTest, CirclesStandInLayoutOrderAndBuildTheGroupMenus)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Setup"));
    EXPECT_EQ(form->BoardImage1->First(), Circle("BaseHighlight"));
    EXPECT_EQ(form->BoardImage1->ControlCount(), 14);
    EXPECT_EQ(form->BoardImage1->Controls(0)->Name(), QStringLiteral("Range4Highlight"));
    EXPECT_EQ(form->BoardImage1->Controls(13)->Name(), QStringLiteral("PowerSelHighlight"));
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(dynamic_cast<TBoardHighlight*>(form->BoardImage1->Controls(i))->Prepared()) << i;

    TMenuItem* root = form->MainMenu1->Items();
    EXPECT_EQ(Captions(root), (QStringList{"&File", "&Settings", "&Options", "&Help"}));
    EXPECT_EQ(Captions(root->Items(1)), (QStringList{"DAC Range", "Base Address", "&IRQ Level",
                                                     "DAC Range (CH1 && CH2)", "Power Source Select"}));
    EXPECT_EQ(Captions(root->Items(2)), (QStringList{"Analog Outputs", "Power Connector", "Control and Status"}));
    EXPECT_EQ(root->Items(1)->Name(), QStringLiteral("Settings1"));
    EXPECT_EQ(root->Items(2)->Name(), QStringLiteral("Options1"));
    EXPECT_EQ(root->Items(1)->Items(3)->Name(), QStringLiteral("DACRangeCH1CH21"));
    EXPECT_EQ(root->Items(2)->Items(2)->Name(), QStringLiteral("ControlandStatus1"));
}

// Every circle and panel where the stored layout puts it; the board
// coordinates of a circle and the main window's pixels of a panel.
TEST_F(MainWindowTest, CirclesAndPanelsStandWhereTheLayoutPutsThem)
{
    const struct {
        const char* name;
        int left, top, width, height;
        THighlightType type;
        const char* title;
        const char* panel;
    } circles[] = {
        {"Range4Highlight", 176, 84, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"BaseHighlight", 144, 288, 57, 33, htSettings, "Base Address", "BasePanel"},
        {"IRQBoardHighlight", 336, 168, 41, 113, htSettings, "&IRQ Level", "IRQPanel"},
        {"Range1Highlight", 256, 84, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"Range2Highlight", 256, 60, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"Range3Highlight", 256, 16, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"Range5Highlight", 176, 60, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"Range6Highlight", 176, 16, 65, 25, htSettings, "DAC Range", "DACRangeAPanel"},
        {"BoardHighlight1", 88, 16, 65, 25, htSettings, "DAC Range (CH1 && CH2)", "DACRangeBPanel"},
        {"BoardHighlight2", 88, 64, 65, 25, htSettings, "DAC Range (CH1 && CH2)", "DACRangeBPanel"},
        {"AOHighlight", 8, 88, 49, 193, htOptions, "Analog Outputs", "AOPanel"},
        {"PowerHighlight", 72, 344, 36, 57, htOptions, "Power Connector", "PowerPanel"},
        {"ControlHighlight", 344, 72, 57, 49, htOptions, "Control and Status", "ControlPanel"},
        {"PowerSelHighlight", 109, 342, 13, 21, htSettings, "Power Source Select", "PowerSelPanel"},
    };
    ASSERT_EQ(form->BoardImage1->ControlCount(), static_cast<int>(std::size(circles)));
    for (size_t i = 0; i < std::size(circles); ++i) {
        const auto& c = circles[i];
        SCOPED_TRACE(c.name);
        auto* h = dynamic_cast<TBoardHighlight*>(form->BoardImage1->Controls(static_cast<int>(i)));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ((TRect{h->Left(), h->Top(), h->Left() + h->Width(), h->Top() + h->Height()}),
                  (TRect{c.left, c.top, c.left + c.width, c.top + c.height}));
        EXPECT_EQ(h->HighlightType(), c.type);
        EXPECT_EQ(h->Title(), QString::fromLatin1(c.title));
        ASSERT_NE(h->RadioPanel(), nullptr);
        EXPECT_EQ(h->RadioPanel()->Name(), QString::fromLatin1(c.panel));
        EXPECT_TRUE(h->CreatePopup());
        EXPECT_TRUE(h->Visible());
        EXPECT_TRUE(h->Enabled());
    }

    // No popup is built yet, so every panel still stands hidden on the main window.
    const struct {
        const char* name;
        int left, top, width, height;
    } panels[] = {
        {"BasePanel", 0, 424, 193, 153},    {"IRQPanel", 607, 202, 257, 196},     {"DACRangeAPanel", 616, 28, 217, 93},
        {"DACRangeBPanel", 0, 44, 217, 93}, {"AOPanel", 0, 240, 193, 9},          {"PowerPanel", 256, 512, 209, 9},
        {"ControlPanel", 608, 168, 193, 9}, {"PowerSelPanel", 512, 464, 194, 89},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        auto* panel = form->Field<TRadioPanel>(p.name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Parent(), form.get());
        EXPECT_EQ((TRect{panel->Left(), panel->Top(), panel->Left() + panel->Width(), panel->Top() + panel->Height()}),
                  (TRect{p.left, p.top, p.left + p.width, p.top + p.height}));
        EXPECT_FALSE(panel->Visible());
        EXPECT_FALSE(panel->RadioEnabled());
        EXPECT_EQ(panel->MemoHeight(), 58);
    }
}

TEST_F(MainWindowTest, PopupSizesFollowTheirPanels)
{
    struct Case {
        const char* circle;
        const char* caption;
        int width, height;
    } cases[] = {
        {"BaseHighlight", "Base Address", 193, 262},
        {"IRQBoardHighlight", "IRQ Level", 257, 305},
        {"Range2Highlight", "DAC Range", 217, 202},
        {"BoardHighlight2", "DAC Range (CH1  CH2)", 217, 202},
        {"PowerSelHighlight", "Power Source Select", 194, 198},
        {"AOHighlight", "Analog Outputs", 193, 118},
        {"PowerHighlight", "Power Connector", 209, 118},
        {"ControlHighlight", "Control and Status", 193, 118},
    };
    for (const Case& c : cases) {
        TBoardHighlight* h = Circle(c.circle);
        h->Perform(CM_MOUSEENTER, 0, 0);
        TPopupForm* popup = h->Popup();
        ASSERT_NE(popup, nullptr) << c.circle;
        EXPECT_EQ(popup->Caption(), QString::fromLatin1(c.caption));
        // The popup is at least 194 by 122 outside: under a frame as thin as
        // the scaled offscreen platform's (a pixel or two) that minimum binds.
        const TSize frame = popup->FrameExtra();
        EXPECT_EQ(popup->ClientWidth(), std::max(c.width, 194 - frame.Width)) << c.circle;
        EXPECT_EQ(popup->ClientHeight(), std::max(c.height, 122 - frame.Height)) << c.circle;
        EXPECT_EQ(popup->Tag(), static_cast<int>(h->HighlightType()));
        EXPECT_EQ(StatusMemoOf(popup)->Lines(), h->RadioPanel()->Lines());
        h->ClosePopup();
    }
}

TEST_F(MainWindowTest, BaseAddressPopupLaysOutItsChildren)
{
    TBoardHighlight* h = Circle("BaseHighlight");
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_NE(p, nullptr);
    QStringList names;
    for (int i = 0; i < p->ControlCount(); ++i)
        names << p->Controls(i)->Name();
    EXPECT_EQ(names,
              (QStringList{"BasePanel", "PopupStatus", "PreviousButton", "NextButton", "DoneButton", "StatusMemo"}));
    EXPECT_EQ(PreviousButtonOf(p)->BoundsRect(), Bounds(6, 218, 58, 25));
    EXPECT_EQ(NextButtonOf(p)->BoundsRect(), Bounds(67, 218, 58, 25));
    EXPECT_EQ(p->DoneButton()->BoundsRect(), Bounds(129, 218, 58, 25));
    EXPECT_EQ(StatusMemoOf(p)->BoundsRect(), Bounds(6, 154, 181, 58));
    EXPECT_EQ(p->PopupStatus->BoundsRect(), Bounds(0, 243, 193, 19));
    EXPECT_EQ(h->RadioPanel()->BoundsRect(), Bounds(0, 0, 193, 153));
    EXPECT_TRUE(h->RadioPanel()->FinalAnchorsApplied());
    EXPECT_EQ(p->ActiveControl(), form->BaseEdit);  // the panel's first control
    // The popup stands where the panel stood, shifted as the board moved.
    TBoardImage* board = form->BoardImage1;
    EXPECT_EQ(p->Left(), board->Left() - (board->OriginLeft() - 0));
    EXPECT_EQ(p->Top(), board->Top() - (board->OriginTop() - 424));
    // Enlarged, the buttons keep to their edges and Next stays centred.
    p->SetClientWidth(293);
    p->SetClientHeight(362);
    EXPECT_EQ(p->DoneButton()->BoundsRect(), Bounds(229, 318, 58, 25));
    EXPECT_EQ(NextButtonOf(p)->Left(), 117);
    EXPECT_EQ(StatusMemoOf(p)->BoundsRect(), Bounds(6, 154, 281, 158));
}

TEST_F(MainWindowTest, LinkedCirclesShareOnePopupAndPanel)
{
    Circle("Range2Highlight")->Perform(CM_MOUSEENTER, 0, 0);
    int popups = PopupCount();
    for (const char* name :
         {"Range4Highlight", "Range1Highlight", "Range3Highlight", "Range5Highlight", "Range6Highlight"})
        EXPECT_TRUE(Circle(name)->Hot()) << name;
    EXPECT_EQ(ShownPopups(), QStringList{"DAC Range"});
    Seam().cursor = {-5000, -5000};
    Circle("Range2Highlight")->Perform(CM_MOUSELEAVE, 0, 0);  // to the photograph
    EXPECT_TRUE(ShownPopups().isEmpty());
    EXPECT_FALSE(Circle("Range6Highlight")->Hot());
    Circle("Range5Highlight")->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(PopupCount(), popups);  // the same popup again
    EXPECT_EQ(ShownPopups(), QStringList{"DAC Range"});
    EXPECT_FALSE(Circle("BoardHighlight1")->Hot());  // the other group stays dark
}

TEST_F(MainWindowTest, LeavingIntoThePopupPinsItUntilThePointerLeavesIt)
{
    TBoardHighlight* h = Circle("BaseHighlight");
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    Seam().cursor = {p->Left() + 10, p->Top() + 10};
    h->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->CloseOnLeave());
    EXPECT_TRUE(h->Pinned());
    EXPECT_TRUE(Entry(*form, "&Settings", "Base Address")->Checked());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(p->DoneButton()->findChild<QPushButton*>(), &leave);  // still inside: nothing
    EXPECT_TRUE(p->isVisible());
    Seam().cursor = {p->Left() + p->Width() + 5, p->Top()};
    QCoreApplication::sendEvent(p->DoneButton()->findChild<QPushButton*>(), &leave);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->CloseOnLeave());
    EXPECT_FALSE(h->Hot());
    EXPECT_FALSE(Entry(*form, "&Settings", "Base Address")->Checked());
}

// A popup shown under the pointer is never told the pointer came in, so it
// never hears it leave: pinned to close on leave, it closes once the pointer
// is outside it all the same, and stays while the pointer is anywhere inside
// its frame.
TEST_F(MainWindowTest, APopupPinnedToCloseOnLeaveClosesWithoutHearingALeave)
{
    TBoardHighlight* h = Circle("PowerHighlight");
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_NE(p, nullptr);
    Seam().cursor = {p->Left() + 1, p->Top() + 1};  // on the title bar
    h->Perform(CM_MOUSELEAVE, 0, 0);
    ASSERT_TRUE(p->CloseOnLeave());
    ProcessEvents(3 * TPointerPoll::kPollMs);
    EXPECT_TRUE(p->isVisible()) << "closed with the pointer inside its frame";
    Seam().cursor = {p->Left() + p->Width(), p->Top() + p->Height()};  // just outside
    EXPECT_TRUE(WaitUntil([&] { return !p->isVisible(); }, 20 * TPointerPoll::kPollMs));
    EXPECT_FALSE(h->Hot());
    // Closed, it asks no more: shown again by a pointer that stays away, it
    // is not closed behind the user's back.
    h->Perform(CM_MOUSEENTER, 0, 0);
    h->Click();
    ProcessEvents(3 * TPointerPoll::kPollMs);
    EXPECT_TRUE(p->isVisible());
}

// The window system reports a leave while the pointer rests on a circle
// (a window manager's grab as a popup maps elsewhere): the popup stays. A
// popup of the program over the pointer is a real leave.
TEST_F(MainWindowTest, ALeaveReportedWhileThePointerRestsOnTheCircleIsNone)
{
    TBoardHighlight* h = Circle("BaseHighlight");
    const QPoint centre = h->mapToGlobal(QPoint(h->Width() / 2, h->Height() / 2));
    Seam().cursor = {centre.x(), centre.y()};
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    ASSERT_TRUE(p->isVisible());
    ASSERT_FALSE(p->frameGeometry().contains(centre)) << "the popup covers its circle here";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(h, &leave);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(h->Hot());
    // The window system has the pointer gone and tells no real leave: the
    // circle notices the pointer leaving by itself.
    Seam().cursor = {-5000, -5000};
    EXPECT_TRUE(WaitUntil([&] { return !p->isVisible(); }, 20 * TPointerPoll::kPollMs));
    EXPECT_FALSE(h->Hot());
    Seam().cursor = {centre.x(), centre.y()};
    h->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(p->isVisible());
    // The popup moved over the circle: the same report is a leave into it.
    p->SetBounds(centre.x() - 20, centre.y() - 20, p->Width(), p->Height());
    ProcessEvents(20);
    QCoreApplication::sendEvent(h, &leave);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->CloseOnLeave());
    // Away from both: closed.
    Seam().cursor = {-5000, -5000};
    QCoreApplication::sendEvent(h, &leave);
    EXPECT_TRUE(WaitUntil([&] { return !p->isVisible(); }, 20 * TPointerPoll::kPollMs));
}

TEST_F(MainWindowTest, AMovedPopupKeepsItsPlaceAndSize)
{
    TBoardHighlight* h = Circle("IRQBoardHighlight");
    h->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = h->Popup();
    p->SetBounds(20, 30, p->Width() + 40, p->Height() + 20);
    TRect moved = p->BoundsRect();
    h->ClosePopup();
    h->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(p->BoundsRect(), moved);
    EXPECT_FALSE(h->Pinned());
}

TEST_F(MainWindowTest, MenuEntriesOpenPinAndClose)
{
    TMenuItem* range = Entry(*form, "&Settings", "DAC Range");
    // Built by one circle of the group, closed through the entry of another.
    Circle("Range3Highlight")->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* p = Circle("Range3Highlight")->Popup();
    ASSERT_NE(p, nullptr);
    range->Click();  // unchecked entry of a popup showing unpinned: pin it
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(Circle("Range3Highlight")->Pinned());
    EXPECT_TRUE(range->Checked());
    range->Click();  // checked: close
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(range->Checked());
    // Done, the close box and leaving all clear the check mark too.
    TMenuItem* base = Entry(*form, "&Settings", "Base Address");
    base->Click();
    EXPECT_TRUE(base->Checked());
    EXPECT_EQ(ShownPopups(), QStringList{"Base Address"});
    Circle("BaseHighlight")->Popup()->DoneButton()->Click();
    EXPECT_FALSE(base->Checked());
    base->Click();
    Circle("BaseHighlight")->Popup()->Close();
    EXPECT_FALSE(base->Checked());
}

TEST_F(MainWindowTest, NextAndPreviousWalkTheGroup)
{
    Entry(*form, "&Settings", "Base Address")->Click();
    QStringList walk;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(ShownPopups().size(), 1);
        walk << ShownPopups().first();
        TForm* shown = nullptr;
        for (TForm* f : TForm::Forms())
            if (dynamic_cast<TPopupForm*>(f) && f->isVisible())
                shown = f;
        NextButtonOf(dynamic_cast<TPopupForm*>(shown))->Click();
    }
    EXPECT_EQ(walk,
              (QStringList{"Base Address", "IRQ Level", "DAC Range (CH1  CH2)", "Power Source Select", "DAC Range"}));
    EXPECT_EQ(ShownPopups(), QStringList{"Base Address"});
    EXPECT_TRUE(Entry(*form, "&Settings", "Base Address")->Checked());
    EXPECT_FALSE(Entry(*form, "&Settings", "DAC Range")->Checked());
    PreviousButtonOf(Circle("BaseHighlight")->Popup())->Click();
    EXPECT_EQ(ShownPopups(), QStringList{"DAC Range"});
}

TEST_F(MainWindowTest, TheSequenceStartsAtBaseAddress)
{
    form->BoardImage1->Perform(WM_STARTSEQUENCE, 0, 0);
    EXPECT_EQ(ShownPopups(), QStringList{"Base Address"});
    EXPECT_TRUE(Circle("BaseHighlight")->Pinned());
    EXPECT_TRUE(Entry(*form, "&Settings", "Base Address")->Checked());
}

TEST_F(MainWindowTest, ClosingTheWindowWithPopupsOpenFreesEverythingOnce)
{
    Circle("BaseHighlight")->Click();
    Circle("Range1Highlight")->Perform(CM_MOUSEENTER, 0, 0);
    Circle("AOHighlight")->Perform(CM_MOUSEENTER, 0, 0);
    form.reset();  // the sanitizers report any double free or leak of a popup or panel
    EXPECT_EQ(PopupCount(), 0);
}

TEST_F(MainWindowTest, AClickAfterTheMenuClosedThePopupShowsItAgain)
{
    // The pointer rests on the circle while the popup is closed from the menu.
    TBoardHighlight* h = Circle("Range4Highlight");
    h->Perform(CM_MOUSEENTER, 0, 0);
    h->Click();
    Entry(*form, "&Settings", "DAC Range")->Click();
    EXPECT_TRUE(ShownPopups().isEmpty());
    h->Click();
    EXPECT_EQ(ShownPopups(), QStringList{"DAC Range"});
    EXPECT_TRUE(Entry(*form, "&Settings", "DAC Range")->Checked());
    EXPECT_TRUE(h->Hot());
}

// The help and technical support windows: their close box only hides them,
// and the Help menu shows the same window again.
TEST_F(MainWindowTest, TheHelpMenuShowsAWindowItsCloseBoxHid)
{
    // The first idle moment of a running loop builds the windows; a tenth of
    // a second later the help window comes up.
    Application->SetMainForm(form.get());
    for (int i = 0; i < 100 && !(form->SetSup->HelpForm() && form->SetSup->HelpForm()->isVisible()); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Application->OnIdle = nullptr;
    Application->SetMainForm(nullptr);
    ASSERT_NE(form->SetSup->HelpForm(), nullptr);
    ASSERT_TRUE(form->SetSup->HelpForm()->isVisible());
    const struct {
        TForm* window;
        const char* entry;
    } cases[] = {{form->SetSup->HelpForm(), "H&ow to use this program"},
                 {form->SetSup->TechForm(), "&Technical Support"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Choose(QStringLiteral("&Help"), QString::fromLatin1(c.entry));
        ASSERT_TRUE(c.window->isVisible());
        ASSERT_NE(c.window->windowHandle(), nullptr);
        c.window->windowHandle()->close();  // the close box: the window system asks the window to close
        EXPECT_FALSE(c.window->isVisible());
        Choose(QStringLiteral("&Help"), QString::fromLatin1(c.entry));
        EXPECT_TRUE(c.window->isVisible());
    }
    EXPECT_EQ(form->SetSup->HelpForm(), cases[0].window);
    EXPECT_EQ(form->SetSup->TechForm(), cases[1].window);
}

// The check mark a menu shows is its action's: an entry is checked in the
// menu bar exactly while its popup is pinned, whichever way it was pinned or
// closed, and choosing a checked entry does not leave Qt's own toggle behind.
TEST_F(MainWindowTest, TheSettingsMenuShowsTheCheckMarkOfEveryPinnedPopup)
{
    QMenuBar* bar = form->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto shown = [&](const QString& group, const QString& title) -> QAction* {
        for (QAction* g : bar->actions())
            if (g->menu() && g->text() == group)
                for (QAction* a : g->menu()->actions())
                    if (a->text() == title)
                        return a;
        return nullptr;
    };
    QAction* base = shown("&Settings", "Base Address");
    QAction* irq = shown("&Settings", "&IRQ Level");
    ASSERT_TRUE(base && irq);
    EXPECT_FALSE(base->isChecked());

    base->trigger();  // chosen from the menu: opens and pins
    EXPECT_EQ(ShownPopups(), QStringList{"Base Address"});
    EXPECT_TRUE(base->isChecked());
    Circle("IRQBoardHighlight")->Click();  // clicked on the board: pins as well
    EXPECT_TRUE(irq->isChecked());
    EXPECT_TRUE(base->isChecked());

    base->trigger();  // chosen while checked: closes
    EXPECT_FALSE(Circle("BaseHighlight")->Popup()->isVisible());
    EXPECT_FALSE(base->isChecked());
    Circle("IRQBoardHighlight")->Popup()->DoneButton()->Click();
    EXPECT_FALSE(irq->isChecked());
}

// Previous on a group's first circle opens its last, and Next on the last its
// first, in both group menus.
TEST_F(MainWindowTest, PreviousAndNextWrapAroundEachGroup)
{
    auto shown = []() -> TPopupForm* {
        for (TForm* f : TForm::Forms())
            if (auto* p = dynamic_cast<TPopupForm*>(f); p && p->isVisible())
                return p;
        return nullptr;
    };
    struct Case {
        const char* group;
        const char* first;
        const char* last;
    } cases[] = {
        {"&Settings", "DAC Range", "Power Source Select"},
        {"&Options", "Analog Outputs", "Control and Status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Choose(QString::fromLatin1(c.group), QString::fromLatin1(c.first));
        ASSERT_EQ(ShownPopups(), QStringList{c.first});
        PreviousButtonOf(shown())->Click();
        EXPECT_EQ(ShownPopups(), QStringList{c.last});
        EXPECT_TRUE(Entry(*form, c.group, c.last)->Checked());
        ASSERT_NE(shown(), nullptr);
        NextButtonOf(shown())->Click();
        EXPECT_EQ(ShownPopups(), QStringList{c.first});
        ASSERT_NE(shown(), nullptr);
        shown()->DoneButton()->Click();
    }
}

// While the popup of a link group is the active window, every circle of the
// group shows its glow on the board, not only the one the pointer is on; the
// other groups rest.
TEST_F(MainWindowTest, EveryLinkedCircleGlowsWhileTheirPopupIsActive)
{
    TBoardHighlight* pointed = Circle("Range2Highlight");
    pointed->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* popup = pointed->Popup();
    ASSERT_NE(popup, nullptr);
    popup->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return pointed->PopupActive(); }));
    ProcessEvents();
    const QImage board = form->BoardImage1->grab().toImage();
    const qreal ratio = board.devicePixelRatio();
    // Four pixels in from the left of a 65 x 25 circle, on its middle row, the
    // ring peaks: the glow turns that pixel white, the other looks tint it.
    auto ringPeak = [&](const char* name) {
        TBoardHighlight* c = Circle(name);
        const QPoint at(static_cast<int>((c->Left() + 4 + 0.5) * ratio),
                        static_cast<int>((c->Top() + 12 + 0.5) * ratio));
        return QColor(board.pixel(at));
    };
    for (const char* name : {"Range4Highlight", "Range1Highlight", "Range2Highlight", "Range3Highlight",
                             "Range5Highlight", "Range6Highlight"})
        EXPECT_EQ(ringPeak(name), QColor(Qt::white)) << name << " does not glow";
    for (const char* name : {"BoardHighlight1", "BoardHighlight2"})
        EXPECT_NE(ringPeak(name), QColor(Qt::white)) << name << " glows with another group's popup";
}
