// The list of installed cards: the File menu's entry, the window, and what
// the driver library and the program's OnGetCardString put into it. Which
// driver library a process can reach is fixed when it starts (see
// fake/FakeHwlink.h): the tests about the library's answers run only in the
// configuration they are about and skip elsewhere; the rest run everywhere.
#include "Button.h"
#include "LLHWLINK.h"
#include "Label.h"
#include "MainMenu.h"
#include "Memo.h"
#include "PCIForm.h"
#include "SetupSupporter.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "fake/FakeHwlink.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

namespace {

// A main window for a card family: it names each card the driver reports.
class TCardsHost : public TForm {
public:
    // One top-level menu item for each caption, each holding an Exit item;
    // no captions, no main menu.
    explicit TCardsHost(const QStringList& menus) : TForm(nullptr)
    {
        SetName(QStringLiteral("CardsHost"));
        SetBounds(100, 100, 640, 480);
        // Without captions SetMenu is not called, and Entry() and EntryCount() have to cope with a
        // null Menu().
        if (!menus.isEmpty()) {
            auto* menu = new TMainMenu(this);
            for (const QString& caption : menus) {
                auto* top = new TMenuItem(this);
                top->SetCaption(caption);
                auto* exit = new TMenuItem(this);
                exit->SetCaption(QStringLiteral("E&xit"));
                top->Add(exit);
                menu->Items()->Add(top);
            }
            SetMenu(menu);
        }
        SetSup = new TSetupSupporter(this);
        SetSup->SetName(QStringLiteral("SetSup"));
        SetSup->SetCompanyName(QStringLiteral("ORLIX"));
        SetSup->SetCardNameA(QStringLiteral("VX-4800"));
        // Set for every host, because the supporter lists cards only when this handler is
        // assigned; the test for a program without cards takes it away again before Build().
        SetSup->OnGetCardString = [this](TObject* sender, int32_t index) { return GetCardString(sender, index); };
    }

    // The index is noted before the answer, so asked also shows the cards that stay silent. An
    // index beyond cardTexts gives an empty string, which stands for a card that does not answer.
    QString GetCardString(TObject* sender, int32_t index)
    {
        EXPECT_EQ(sender, SetSup);
        asked.push_back(index);
        return cardTexts.value(index);
    }

    // What the first idle moment after the window painted does.
    void Build()
    {
        // The idle handler is called directly, so no window has to be painted first. It takes done
        // by reference; what it leaves there is not looked at.
        bool done = true;
        SetSup->AppIdle(this, done);
    }
    QString Title() const { return SetSup->HeaderLabel() ? SetSup->HeaderLabel()->Caption() : QString(); }
    // The menu entry wherever it went, and the index of the top-level item
    // holding it.
    TMenuItem* Entry(int* topIndex = nullptr) const
    {
        // The entry is looked up by name among the components each top-level item owns, so it is
        // found only if that item is its owner. The first match wins. Without a match topIndex is
        // left as it was, so callers set it beforehand.
        if (Menu())
            for (int i = 0; i < Menu()->Items()->Count(); ++i)
                if (auto* entry = dynamic_cast<TMenuItem*>(
                        Menu()->Items()->Items(i)->FindComponent(QStringLiteral("DisplayPCI")))) {
                    if (topIndex)
                        *topIndex = i;
                    return entry;
                }
        return nullptr;
    }

    int EntryCount() const
    {
        // Entry() stops at the first match; this goes through all the top-level items and so
        // reveals an entry that was added to more than one menu.
        int n = 0;
        if (Menu())
            for (int i = 0; i < Menu()->Items()->Count(); ++i)
                n += Menu()->Items()->Items(i)->FindComponent(QStringLiteral("DisplayPCI")) ? 1 : 0;
        return n;
    }

    TSetupSupporter* SetSup = nullptr;
    QStringList cardTexts;  // what each card index answers; missing ones answer ""
    std::vector<int> asked;
};

class InstalledCardsTest : public SeamTest {
protected:
    // An unset variable and an empty one both read as an empty array, so hadCards keeps them apart
    // for TearDown(). The driver library's state belongs to the process, so it is dropped here and
    // again in TearDown() to keep one test's answer out of the next.
    void SetUp() override
    {
        SeamTest::SetUp();
        saved = true;
        hadCards = qEnvironmentVariableIsSet(FakeHwlink::kCardsVariable);
        savedCards = qgetenv(FakeHwlink::kCardsVariable);
        TestAccess::ForgetDriverLibrary();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown() even when SetUp() skipped the test. If a derived SetUp()
        // skips before calling this class's, nothing was saved and the base class was not set up,
        // so there is nothing to undo.
        if (!saved)  // skipped before it began
            return;
        host.reset();
        TestAccess::ForgetDriverLibrary();
        if (hadCards)
            qputenv(FakeHwlink::kCardsVariable, savedCards);
        else
            qunsetenv(FakeHwlink::kCardsVariable);
        SeamTest::TearDown();
    }

    // The fixture owns the host; the reference holds until TearDown() or the next call. The
    // default has a second menu, so tests can check that it gets no entry.
    TCardsHost& Host(const QStringList& menus = {QStringLiteral("&File"), QStringLiteral("&Help")})
    {
        host = std::make_unique<TCardsHost>(menus);
        return *host;
    }
    // An unset variable compares equal to "", so RunsWith("") is true when no variant was chosen.
    static bool RunsWith(const char* variant) { return qgetenv(FakeHwlink::kVariantVariable) == variant; }
    // The press is delivered at once and straight to the window, so the window needs no keyboard
    // focus. No release follows.
    static void Key(QWidget* window, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
    }

    std::unique_ptr<TCardsHost> host;
    bool saved = false;
    bool hadCards = false;
    QByteArray savedCards;
};

// Most meaningful where a library is within reach: it is not even loaded.
TEST_F(InstalledCardsTest, AProgramThatNamesNoCardsListsNoneAndLoadsNoLibrary)
{
    TCardsHost& h = Host();
    h.SetSup->OnGetCardString = nullptr;
    h.Build();
    EXPECT_EQ(h.Entry(), nullptr);
    EXPECT_EQ(h.Menu()->Items()->Items(0)->Count(), 1);
    EXPECT_EQ(h.SetSup->PCIForm(), nullptr);
    EXPECT_EQ(h.FindComponent(QStringLiteral("PCIForm")), nullptr);
    EXPECT_FALSE(LLHWLINK::DriverLoaded);
    EXPECT_EQ(LLHWLINK::GetNumCards, nullptr);
    EXPECT_EQ(h.Title(), QStringLiteral("VX-4800 Series Settings Program"));
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// The entry goes in above Exit and belongs to the File item, which is what lets Entry() find it.
// No card texts are set, so the checks hold whichever library is within reach.
TEST_F(InstalledCardsTest, BuildsTheMenuEntryAndTheWindow)
{
    TCardsHost& h = Host();
    h.Build();
    TMenuItem* file = h.Menu()->Items()->Items(0);
    ASSERT_EQ(file->Count(), 2);
    TMenuItem* entry = file->Items(0);
    EXPECT_EQ(entry, h.Entry());
    EXPECT_EQ(entry->Owner(), file);
    EXPECT_EQ(entry->Caption(), QStringLiteral("Display VX-4800 Cards Installed"));
    EXPECT_EQ(file->Items(1)->Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(h.Menu()->Items()->Items(1)->Count(), 1);

    TPCIForm* pci = h.SetSup->PCIForm();
    ASSERT_NE(pci, nullptr);
    EXPECT_EQ(h.FindComponent(QStringLiteral("PCIForm")), pci);
    EXPECT_EQ(pci->Caption(), QStringLiteral("VX-4800 Cards installed"));
    EXPECT_EQ(pci->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(pci->isVisible());
    EXPECT_EQ(pci->ClientWidth(), 305);
    // The height is that of the list, a gap of 8 and the button: 89 + 8 + 25 = 122.
    EXPECT_EQ(pci->ClientHeight(), 122);
    ASSERT_EQ(pci->ControlCount(), 2);

    TMemo* memo = pci->PCIMemo;
    EXPECT_EQ(memo->BoundsRect(), Bounds(0, 0, 305, 89));
    EXPECT_EQ(memo->Font().Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(memo->Font().Size(), 10);
    EXPECT_TRUE(memo->Font().Bold);
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_TRUE(memo->WordWrap());

    // Centred on the new window's outer width before the fit moved it, and
    // not centred again after.
    TButton* close = pci->CloseButton;
    // Centring in the final width would give (305 - 73) / 2 = 116; the 115 shows that the position
    // was worked out before the fit.
    EXPECT_EQ(close->BoundsRect(), Bounds(115, 97, 73, 25));
    EXPECT_EQ(close->Caption(), QStringLiteral("Close"));
    EXPECT_TRUE(close->Cancel());
    EXPECT_FALSE(close->Default());
    EXPECT_EQ(close->TabOrder(), 0);

    // The list grows with the window; Close keeps to the bottom.
    pci->SetClientWidth(405);
    pci->SetClientHeight(222);
    EXPECT_EQ(memo->BoundsRect(), Bounds(0, 0, 405, 189));
    EXPECT_EQ(close->Top(), 197);
    EXPECT_EQ(close->Width(), 73);
    EXPECT_TRUE(Seam().errors.isEmpty()) << Seam().errors.join(QLatin1Char('\n')).toStdString();
}

// What the list says depends on the library within reach, so the text is compared with what it was
// at first, not with fixed words. The component count shows that the entry brings back the same
// window and does not build another.
TEST_F(InstalledCardsTest, CloseAndEscHideTheWindowAndTheEntryShowsItAgainAsItWas)
{
    TCardsHost& h = Host();
    h.cardTexts = {QStringLiteral("VX-4800 at 300h")};
    h.Build();
    TPCIForm* pci = h.SetSup->PCIForm();
    TMenuItem* entry = h.Entry();
    ASSERT_NE(pci, nullptr);
    ASSERT_NE(entry, nullptr);
    const QString text = pci->PCIMemo->findChild<QPlainTextEdit*>()->toPlainText();
    const int components = h.ComponentCount();

    // The first round closes with the button, the second with Esc. Each ends with the entry
    // showing the window again, which the next round and the Enter check need.
    for (bool byKey : {false, true}) {
        if (byKey)
            Key(pci, Qt::Key_Escape);
        else
            pci->CloseButton->findChild<QPushButton*>()->click();
        EXPECT_FALSE(pci->isVisible()) << (byKey ? "Esc" : "Close");
        ActionOf(entry)->trigger();
        EXPECT_TRUE(pci->isVisible());
        EXPECT_EQ(pci->PCIMemo->findChild<QPlainTextEdit*>()->toPlainText(), text);
        EXPECT_EQ(pci->ClientWidth(), 305);
        EXPECT_EQ(pci->ClientHeight(), 122);
        EXPECT_EQ(h.ComponentCount(), components);
    }
    // Enter reaches no button.
    Key(pci, Qt::Key_Return);
    EXPECT_TRUE(pci->isVisible());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

struct MenuCase {
    const char* name;
    QStringList menus;
    int holder;  // the top-level item that gets the entry, -1 for none
};

class InstalledCardsMenuTest : public InstalledCardsTest, public ::testing::WithParamInterface<MenuCase> {};

// Entry() leaves holder at -1 when it finds nothing, which is the value the cases use for no
// entry. EntryCount() then makes sure a second File menu did not get one as well.
TEST_P(InstalledCardsMenuTest, OnlyTheFirstExactFileMenuGetsTheEntry)
{
    TCardsHost& h = Host(GetParam().menus);
    h.Build();
    int holder = -1;
    TMenuItem* entry = h.Entry(&holder);
    EXPECT_EQ(holder, GetParam().holder);
    EXPECT_EQ(h.EntryCount(), holder < 0 ? 0 : 1);
    if (entry) {
        EXPECT_EQ(entry->Parent()->IndexOf(entry), 0);
    }
    // With or without the entry the window is there, filled.
    ASSERT_NE(h.SetSup->PCIForm(), nullptr);
    EXPECT_TRUE(h.SetSup->PCIForm()->isVisible());
    EXPECT_FALSE(h.SetSup->PCIForm()->PCIMemo->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// The caption must match "&File" exactly, ampersand and capital included, so "File" and "&file"
// get no entry. With two such menus the one at index 1 gets it and the one at index 2 does not.
INSTANTIATE_TEST_SUITE_P(Menus, InstalledCardsMenuTest,
                         ::testing::Values(MenuCase{"FileFirst", {"&File", "&Help"}, 0},
                                           MenuCase{"FirstOfTwoFiles", {"&Help", "&File", "&File"}, 1},
                                           MenuCase{"NoAmpersand", {"File", "&Help"}, -1},
                                           MenuCase{"OtherCase", {"&file"}, -1}, MenuCase{"NoMainMenu", {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What the driver library reports

struct CardsCase {
    const char* name;
    // Text, not a number, as it goes into an environment variable as it stands.
    const char* count;  // what the library's GetNumCards answers
    QStringList texts;
    std::vector<int> asked;
    QStringList lines;  // the list as shown
};

// The skip comes before the base SetUp(), so saved stays false and TearDown() leaves everything
// alone.
class InstalledCardsLibraryTest : public InstalledCardsTest, public ::testing::WithParamInterface<CardsCase> {
protected:
    void SetUp() override
    {
        if (!RunsWith("complete"))
            GTEST_SKIP() << "needs the complete stand-in library";
        InstalledCardsTest::SetUp();
    }
};

// The variable has to be set before Build(), which is when the count is asked for, and after
// SetUp() has saved the old value. Each index from 0 up to the count is asked once, in order,
// whether or not the card before it answered.
TEST_P(InstalledCardsLibraryTest, ListsTheCardsThatAnswer)
{
    const CardsCase& c = GetParam();
    qputenv(FakeHwlink::kCardsVariable, c.count);
    TCardsHost& h = Host();
    h.cardTexts = c.texts;
    h.Build();
    EXPECT_TRUE(LLHWLINK::DriverLoaded);
    EXPECT_EQ(h.asked, c.asked);
    ASSERT_NE(h.SetSup->PCIForm(), nullptr);
    EXPECT_EQ(h.SetSup->PCIForm()->PCIMemo->Lines(), c.lines);
    // The title must agree with the list: it reports a missing card exactly when the list holds
    // nothing but that one line.
    const bool found = c.lines != QStringList{QStringLiteral("No Card Found")};
    EXPECT_EQ(h.Title(), found ? QStringLiteral("VX-4800 Series Settings Program")
                               : QStringLiteral("No VX-4800 Series Card Found"));
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// A silent card leaves no blank line: of three cards with the second silent, two lines remain. Two
// cards that both stay silent read the same as no card at all. With a count of 0 or -1 no index is
// asked, even though a text is ready for index 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, InstalledCardsLibraryTest,
    ::testing::Values(CardsCase{"TwoCards",
                                "2",
                                {"VX-4800 #1 at 300h", "VX-4800 #2 at 310h"},
                                {0, 1},
                                {"VX-4800 #1 at 300h", "VX-4800 #2 at 310h"}},
                      CardsCase{
                          "SecondOfThreeSilent", "3", {"at 300h", "", "at 320h"}, {0, 1, 2}, {"at 300h", "at 320h"}},
                      CardsCase{"NoneAnswers", "2", {}, {0, 1}, {"No Card Found"}},
                      CardsCase{"NoCards", "0", {"at 300h"}, {}, {"No Card Found"}},
                      CardsCase{"NegativeCount", "-1", {"at 300h"}, {}, {"No Card Found"}}),
    [](const auto& info) { return std::string(info.param.name); });

// DriverLoaded stays false because names are missing, yet the count of 2 is still used and both
// cards are asked. A supporter that went by DriverLoaded alone would list nothing here.
TEST_F(InstalledCardsTest, ALibraryLackingNamesStillGivesTheCount)
{
    if (!RunsWith("partial"))
        GTEST_SKIP() << "needs the partial stand-in library";
    qputenv(FakeHwlink::kCardsVariable, "2");
    TCardsHost& h = Host();
    h.cardTexts = {QStringLiteral("at 300h"), QStringLiteral("at 310h")};
    h.Build();
    EXPECT_FALSE(LLHWLINK::DriverLoaded);
    EXPECT_EQ(h.asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(h.SetSup->PCIForm()->PCIMemo->Lines(), h.cardTexts);
    EXPECT_EQ(h.Title(), QStringLiteral("VX-4800 Series Settings Program"));
}

// GetNumCards stays null, so there is no count to go by and the handler is not asked at all,
// although it has a text for index 0. The window is still built and says that no card was found.
TEST_F(InstalledCardsTest, WithoutTheLibraryNoCardIsFound)
{
    if (!RunsWith(""))
        GTEST_SKIP() << "a stand-in library is within reach";
    TCardsHost& h = Host();
    h.cardTexts = {QStringLiteral("at 300h")};
    h.Build();
    EXPECT_FALSE(LLHWLINK::DriverLoaded);
    EXPECT_EQ(LLHWLINK::GetNumCards, nullptr);
    EXPECT_TRUE(h.asked.empty());
    EXPECT_EQ(h.SetSup->PCIForm()->PCIMemo->findChild<QPlainTextEdit*>()->toPlainText(),
              QStringLiteral("No Card Found"));
    EXPECT_EQ(h.Title(), QStringLiteral("No VX-4800 Series Card Found"));
    EXPECT_TRUE(Seam().errors.isEmpty());
}

}  // namespace
