// The support component: the texts it composes, the title and windows it
// builds at the first idle moment, the delayed help window, and the help and
// technical support windows themselves.
#include "Application.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "HelpForm.h"
#include "Label.h"
#include "LayoutReader.h"
#include "MainMenu.h"
#include "Memo.h"
#include "RichEdit.h"
#include "RtfReader.h"
#include "SetupSupporter.h"
#include "SupportTexts.h"
#include "TechForm.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The same wording is spelled out again in the expected TechText and in the layout node, so a
// change here has to be made in both places too. It starts with a capital and has no final stop
// because TechText sets it into the middle of a sentence, after "You can call us".
const QString kCallHow = QStringLiteral("Monday through Friday, 8:00 AM to 5:00 PM Pacific time, at (555) 555-0142");
// RTF readers skip raw line ends, paragraphs coming from \par alone, but the document is compared
// byte for byte, so each of these breaks counts.
const QByteArray kCRLF = "\r\n";

// The help document for this program's values, written out in full.
QByteArray ProgramHelpDocument()
{
    // Adjacent raw literals join without a break; line ends come only from kCRLF. The colour table
    // has no empty first entry, so \cf0 is the grey 64,64,64, \cf1 yellow, \cf2 blue and \cf3 red.
    // Font sizes are in half points: \fs32 is 16 pt and \fs24 is 12 pt. The closing brace must
    // stay the very last byte, as BeforeEnd cuts off exactly one.
    return QByteArray(R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
                      R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;)"
                      R"(\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0)") +
           kCRLF + R"({\b ORLIX VX-4800 Series Settings Program}\par\par\fs24)" + kCRLF +
           R"(This program will help you configure the option jumpers and settings associated with this )"
           R"(product. You should have the product in-hand when first using this program.\par\par)" +
           kCRLF + R"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par)" +
           kCRLF +
           R"({\cf2\fs24\b Blue circles} are informational only. They provide information on standard and )"
           R"(optional features of the product family.\par\par)" +
           kCRLF +
           R"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually )"
           R"(controlling the hardware device. Run this settings program again once the card is installed. )"
           R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then )"
           R"(perform the {\cf3 calibration circles}.\par\par)" +
           kCRLF +
           R"(Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, )"
           R"({\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain )"
           R"(on-screen. You can have all or as many of these popups onscreen at the same time as you )"
           R"(desire.\par\par)" +
           kCRLF + "}";
}

// The first space after \emdash ends the control word and vanishes; the second is the one that is
// read as text. This constant is built from kCRLF when the program starts, so it must stay below
// it: constants of one source file are initialized in the order they are defined.
const QByteArray kMultiPortNote =
    QByteArray(R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the )"
               R"(configuration options for each port are handled identically; this program only shows the )"
               R"(setup once, but you need to perform this setup for each group of options on your )"
               R"(device.\par\par)") +
    kCRLF;

QByteArray CardsLine(const QByteArray& card)
{
    // Ordinary literals here, not raw ones, so \\par stands for \par. The card name goes in twice,
    // in the sentence and in the menu entry it quotes.
    return "To see a list of " + card + " cards installed, click \"Display " + card +
           " Cards Installed\" under the File menu.\\par\\par" + kCRLF;
}

// The document is taken by value because replace() changes it in place. Text that is not found
// leaves the document as it was, so the searched piece must match ProgramHelpDocument exactly.
QByteArray Replaced(QByteArray doc, const QByteArray& from, const QByteArray& to) { return doc.replace(from, to); }
// Takes off the brace that closes the document, adds the extra text and closes it again: "{a}"
// with "b" gives "{ab}". A document with a line end after its brace would lose the wrong byte.
QByteArray BeforeEnd(const QByteArray& doc, const QByteArray& extra) { return doc.chopped(1) + extra + "}"; }

// Runs the event loop for a while, letting it wait and so run dry: the
// application's idle handler runs only then.
void RunLoop(int ms)
{
    // A nested loop started with exec() sleeps when nothing is left to do, and it is on the way to
    // that sleep that the idle handler gets its turn.
    QEventLoop loop;
    // Armed before exec(), which does not return until something quits the loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A board image that counts the start messages it receives.
class TRecordingBoard : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    // Start messages received so far, by this board alone; the tests compare two boards to see
    // which one was addressed.
    int starts = 0;

protected:
    // Counts the message and still hands it on, so the real sequence runs as well;
    // StartOpensTheFirstCirclesPopup depends on that.
    intptr_t WndProc(unsigned msg, intptr_t wparam, intptr_t lparam) override
    {
        if (msg == WM_STARTSEQUENCE)
            ++starts;
        return TBoardImage::WndProc(msg, wparam, lparam);
    }
};

// A support component whose card list and calibration pass can be steered.
class TTestSupporter : public TSetupSupporter {
public:
    using TSetupSupporter::TSetupSupporter;
    // What BuildInstalledCards answers when it does not fail; false is what the "not found" titles
    // are tested with.
    bool installed = true;
    // Takes precedence over installed: the list throws before it can answer.
    bool cardListFails = false;
    bool passFails = false;
    // Calibration passes begun, failed ones included.
    int passes = 0;

protected:
    // Stands in for the real card list, so that no test depends on the hardware of the machine it
    // runs on.
    bool BuildInstalledCards() override
    {
        if (cardListFails)
            throw Exception(QStringLiteral("The card list failed"));
        return installed;
    }
    void CalibrationPass() override
    {
        // Counted before the throw, so a failing pass counts too and the number of passes can be
        // compared with the number of reported errors.
        ++passes;
        if (passFails)
            throw Exception(QStringLiteral("The calibration pass failed"));
    }
};

// A main window in miniature: a label, then two board images, and a menu.
class TTestMain : public TForm {
public:
    // The order of creation matters: the label comes first, so the first control of the form is
    // not a board, and board precedes secondBoard, so it is the one that Start has to find. The
    // form owns them all.
    TTestMain() : TForm(nullptr)
    {
        SetName(QStringLiteral("TestMain"));
        SetBounds(100, 100, 640, 480);
        auto* caption = new TLabel(this);
        caption->SetParent(this);
        board = new TRecordingBoard(this);
        board->SetParent(this);
        secondBoard = new TRecordingBoard(this);
        secondBoard->SetParent(this);
        SetMenu(new TMainMenu(this));
    }
    // Plain pointers to components that the form owns and frees. A test may delete the boards
    // earlier, as StartWithoutABoardOnlyHides does, but must not use these pointers afterwards.
    TRecordingBoard* board;
    TRecordingBoard* secondBoard;
};

// Gives each test a fresh main window with a named support component, and puts itself between the
// component and the timers. Nothing is built or shown by SetUp; a test sets the properties it
// needs first and then calls Build or BuildAndShowHelp.
class SupportTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        // Kept before the seam is replaced, both for the wrapper below to call and for TearDown to
        // put back.
        realStartTimer = Seams::StartTimer;
        // Notes the request even when it is refused, then either starts a real timer or answers 0,
        // which is how Qt says that no timer could be started. The wrapper holds a pointer to the
        // fixture, so it must not outlive it.
        Seams::StartTimer = [this](QObject* target, int ms) {
            intervals.push_back(ms);
            timerTarget = target;
            return grantTimers ? realStartTimer(target, ms) : 0;
        };
        form = std::make_unique<TTestMain>();
        // Owned by the form, so it is freed by form.reset() and never deleted here.
        sup = new TTestSupporter(form.get());
        sup->SetName(QStringLiteral("SetSup"));
        sup->SetCompanyName(QStringLiteral("ORLIX"));
        sup->SetCardNameA(QStringLiteral("VX-4800"));
        sup->SetCallHow(kCallHow);
        Application->SetMainForm(form.get());
    }
    void TearDown() override
    {
        // The order counts. The idle handler may hold the fixture and the component, and the
        // application points to the form, so both links are cut before the form and the component
        // with it are freed. The timer seam goes back after that, and the base class ends last, as
        // it began first.
        Application->OnIdle = nullptr;
        Application->SetMainForm(nullptr);
        form.reset();
        Seams::StartTimer = realStartTimer;
        SeamTest::TearDown();
    }

    // What the first idle moment after the main window painted does.
    void Build()
    {
        // AppIdle takes this by reference, hence the variable; the tests do not look at what comes
        // back. Called directly, the build needs neither a shown window nor a running event loop.
        bool done = true;
        sup->AppIdle(form.get(), done);
    }
    // Builds and lets the help window come up.
    THelpForm* BuildAndShowHelp()
    {
        // A wait that times out is not reported here: the caller then gets a window that is still
        // hidden, or null if it is gone, and has to check for itself where that matters.
        Build();
        // The tick comes 100 ms after the build, later on a loaded machine.
        WaitUntil([this] { return sup->HelpForm() && sup->HelpForm()->isVisible(); });
        return sup->HelpForm();
    }
    // Delivers a key to a window, as the keyboard would.
    static void Key(QWidget* window, int key)
    {
        // Sent straight to the window and not to whichever control has the focus, so it is the
        // window's own handling of Default and Cancel buttons that is tested. sendEvent delivers
        // at once and does not take the event over, so it can live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
    }

    std::function<int(QObject*, int)> realStartTimer;
    // The interval of each timer asked for, in milliseconds and in order, refused ones included.
    std::vector<int> intervals;
    // The object that last asked for a timer; HelpComesUpOnceATenthOfASecondAfterTheBuild needs it
    // to look up the timer's type.
    QObject* timerTarget = nullptr;
    // Read at each request, so a test can set it to false any time before the timer is asked for.
    bool grantTimers = true;
    std::unique_ptr<TTestMain> form;
    TTestSupporter* sup = nullptr;
};

// ---------------------------------------------------------------------------
// Texts

struct DocumentCase {
    // Becomes the end of the test's name, so it must be unique in the list and made of letters and
    // digits only.
    const char* name;
    // Runs on the component that SetUp has already given a company, a card name A and the call
    // text, so a case states only what differs.
    std::function<void(TSetupSupporter&)> setup;
    QByteArray expected;
};

class HelpDocumentTest : public SupportTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(HelpDocumentTest, IsExactlyTheDocument)
{
    GetParam().setup(*sup);
    // Asked for without a build: the document is composed from the properties as they stand now.
    const QByteArray doc = sup->HelpDocument();
    EXPECT_EQ(doc, GetParam().expected) << doc.toStdString();
}

// The exact bytes of the title in ProgramHelpDocument, which the cases below swap for another. If
// the two drift apart, Replaced finds nothing and the cases with another title fail.
const QByteArray kTitle = "{\\b ORLIX VX-4800 Series Settings Program}";
// Having this handler set is what distinguishes the cases that expect the line about installed
// cards.
auto AssignCardString = [](TSetupSupporter& s) { s.OnGetCardString = [](TObject*, int32_t) { return QString(); }; };

// Each expected text is the full document with one or two pieces changed, so a case also proves
// that the rest stays as it was. Without a company the blank before the card name remains, hence
// two spaces after \b: one ends the control word and one is text.
INSTANTIATE_TEST_SUITE_P(
    Variants, HelpDocumentTest,
    ::testing::Values(
        DocumentCase{"ThisProgram", [](TSetupSupporter&) {}, ProgramHelpDocument()},
        DocumentCase{"MultiPort", [](TSetupSupporter& s) { s.SetMultiPort(true); },
                     BeforeEnd(ProgramHelpDocument(), kMultiPortNote)},
        DocumentCase{"ListsInstalledCards", AssignCardString, BeforeEnd(ProgramHelpDocument(), CardsLine("VX-4800"))},
        DocumentCase{"MultiPortThenCards",
                     [](TSetupSupporter& s) {
                         // With both set, the note on groups of options comes before the line
                         // about cards.
                         s.SetMultiPort(true);
                         AssignCardString(s);
                     },
                     BeforeEnd(ProgramHelpDocument(), kMultiPortNote + CardsLine("VX-4800"))},
        DocumentCase{"NotASeries", [](TSetupSupporter& s) { s.SetbSeries(false); },
                     Replaced(ProgramHelpDocument(), kTitle, "{\\b ORLIX VX-4800 Settings Program}")},
        DocumentCase{"CardNameB",
                     [](TSetupSupporter& s) {
                         // Name B alone changes nothing; UseCardNameB makes it replace name A, in
                         // the title and in the line about cards alike.
                         s.SetCardNameB(QStringLiteral("VX-4800B"));
                         s.SetUseCardNameB(true);
                         AssignCardString(s);
                     },
                     BeforeEnd(Replaced(ProgramHelpDocument(), kTitle, "{\\b ORLIX VX-4800B Series Settings Program}"),
                               CardsLine("VX-4800B"))},
        DocumentCase{"NoCompany", [](TSetupSupporter& s) { s.SetCompanyName(QString()); },
                     Replaced(ProgramHelpDocument(), kTitle, "{\\b  VX-4800 Series Settings Program}")},
        DocumentCase{"NamesAreEscaped",
                     [](TSetupSupporter& s) {
                         s.SetCompanyName(QStringLiteral(u"M\u00FCller {\\}"));
                         s.SetCardNameA(QStringLiteral(u"VX\u2014\u4E00"));
                     },
                     Replaced(ProgramHelpDocument(), kTitle,
                              "{\\b M\\'fcller \\{\\\\\\} VX\\'97\\u19968? Series Settings Program}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupportTest, EscapedNamesReadBackAsWritten)
{
    sup->SetCompanyName(QStringLiteral(u"M\u00FCller {\\}"));
    sup->SetCardNameA(QStringLiteral(u"VX\u2014\u4E00"));
    QTextDocument doc;
    // The round trip through the program's own reader: the cases above fix the bytes, this one
    // shows that the bytes mean the names that were put in.
    ReadRtf(sup->HelpDocument(), doc);
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral(u"M\u00FCller {\\} VX\u2014\u4E00 Series Settings Program"));
}

TEST_F(SupportTest, TechTextNamesTheMakerAndHowToCall)
{
    // The company name goes in twice and the call text once. Line ends are \r\n here;
    // TechWindowFitsItsText compares the same text with plain \n, as Qt's editor returns it.
    EXPECT_EQ(sup->TechText(),
              QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                             "relevant sections of the manual. However, some questions require personal "
                             "assistance, and ORLIX stands ready to provide that help. You can call us Monday "
                             "through Friday, 8:00 AM to 5:00 PM Pacific time, at (555) 555-0142 for any of your "
                             "product questions.\r\n\r\nIn order to provide the best and fastest support possible, "
                             "we ask that you be at your computer when you call, and have the ORLIX product "
                             "manual and Tarvix CD at hand."));
}

// ---------------------------------------------------------------------------
// The component in the stored layout

TEST(SetupSupporterLayoutTest, PublishesItsPropertiesInOrderWithTheirStartValues)
{
    TSetupSupporter s(nullptr);
    const QMetaObject& mo = TSetupSupporter::staticMetaObject;
    QStringList names;
    QVariantList values;
    // Starting at propertyOffset leaves out what the base classes publish. Names and values are
    // gathered in one pass, so the two lists below match position by position and a new property
    // has to be added to both.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        names << QString::fromLatin1(mo.property(i).name());
        values << mo.property(i).read(&s);
    }
    EXPECT_EQ(names, QStringList({"CompanyName", "CardNameA", "CardNameB", "UseCardNameB", "CallHow", "MultiPort",
                                  "Channels", "ChangeButtons", "bSeries"}));
    EXPECT_EQ(values, QVariantList({QString(), QString(), QString(), false, QString(), false, 8, true, true}));
    EXPECT_FALSE(s.Calibrating());
    EXPECT_FALSE(s.HelpPending());
    EXPECT_FALSE(TestAccess::TickTimerRunning(s));
}

// The node the main window's layout carries, read as the program reads it.
TEST(SetupSupporterLayoutTest, ReadsTheProgramsNode)
{
    // The reader creates components by class name, so the class has to be registered before a
    // layout that names it is read.
    TLayoutReader::RegisterClass<TSetupSupporter>(QStringLiteral("TSetupSupporter"));
    const QByteArray node = R"({"class": "TSetupSupporter", "name": "SetSup", "CompanyName": "ORLIX",
        "CardNameA": "VX-4800",
        "CallHow": "Monday through Friday, 8:00 AM to 5:00 PM Pacific time, at (555) 555-0142"})";
    TForm owner(nullptr);
    TLayoutReader reader(&owner, owner.Handlers());
    // The node is wrapped in a form, whose own properties go to the reader's root, the owner; the
    // component is then found among the owner's.
    reader.Read(R"({"class": "TForm", "name": "Main", "children": [)" + node + "]}");
    auto* s = dynamic_cast<TSetupSupporter*>(owner.FindComponent(QStringLiteral("SetSup")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CompanyName(), QStringLiteral("ORLIX"));
    // CardName() picks between the two names; the node does not mention UseCardNameB, so it stays
    // false and name A is the answer.
    EXPECT_EQ(s->CardName(), QStringLiteral("VX-4800"));
    EXPECT_EQ(s->CallHow(), kCallHow);
    // Neither this nor bSeries is in the node: what a layout leaves out keeps its start value.
    EXPECT_TRUE(s->ChangeButtons());
    EXPECT_TRUE(s->bSeries());
}

TEST(SetupSupporterLayoutTest, RefusesWhatTheLayoutCannotMean)
{
    TLayoutReader::RegisterClass<TSetupSupporter>(QStringLiteral("TSetupSupporter"));
    int calls = 0;
    TForm owner(nullptr);
    // Registered before anything is read, because the reader looks handler names up in the owner's
    // table. It is filed as a plain notification, which the third refusal below makes use of.
    owner.Handlers().Notify[QStringLiteral("BeginCalib")] = [&calls](TObject*) { ++calls; };
    auto read = [&owner](const char* props) {
        TLayoutReader reader(&owner, owner.Handlers());
        // The given text is spliced in behind the class name, so it has to be a list of JSON
        // members without a comma at either end.
        reader.Read(QByteArray(R"({"class": "TForm", "children": [{"class": "TSetupSupporter", )") + props + "}]}");
    };
    // 256 and -1 lie one step outside the range 0 to 255 on either side; the accepted node below
    // uses 255, the upper limit itself.
    EXPECT_THROW(read(R"("name": "A", "Channels": 256)"), ELayoutError);
    EXPECT_THROW(read(R"("name": "B", "Channels": -1)"), ELayoutError);
    // The handler exists but has the wrong shape: a notification takes the sender and returns
    // nothing, while OnGetCardString also takes a number and returns a string.
    EXPECT_THROW(read(R"("name": "C", "OnGetCardString": "BeginCalib")"), ELayoutError);
    EXPECT_NO_THROW(read(R"("name": "D", "Channels": 255, "OnBeginCalib": "BeginCalib")"));
    auto* d = dynamic_cast<TSetupSupporter*>(owner.FindComponent(QStringLiteral("D")));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(static_cast<bool>(d->OnBeginCalib()));
    // Calling it shows that the property is bound to the registered handler, and the count of
    // exactly one also shows that reading the layout did not call it.
    d->OnBeginCalib()(d);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TestAccess::TickTimerRunning(*d));
}

// ---------------------------------------------------------------------------
// Building at the first idle moment

TEST_F(SupportTest, BuildsOnceAtTheFirstIdleMomentAfterThePaint)
{
    // Unlike Build(), this goes the whole way: window shown, loop running dry, the application
    // calling the handler.
    Application->OnIdle = [this](TObject* s, bool& done) { sup->AppIdle(s, done); };
    form->ShowWindow();
    // Up to 50 rounds of 10 ms, about half a second, ending as soon as the header exists. RunLoop
    // is needed since the idle handler waits for a loop that has nothing to do.
    for (int i = 0; i < 50 && !sup->HeaderLabel(); ++i)
        RunLoop(10);
    ASSERT_NE(sup->HeaderLabel(), nullptr) << "the idle handler never ran";
    // AppIdle takes itself off the application, and this is what keeps the build from happening
    // again at the next idle moment.
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle));

    // Taken after the build, so any second build would show as a larger count of components or
    // controls.
    const int components = form->ComponentCount();
    const int controls = form->ControlCount();
    RunLoop(50);  // many more idle moments
    EXPECT_EQ(form->ComponentCount(), components);
    EXPECT_EQ(form->ControlCount(), controls);
    EXPECT_TRUE(Seam().errors.isEmpty()) << Seam().errors.join(QLatin1Char('\n')).toStdString();

    TLabel* header = sup->HeaderLabel();
    EXPECT_EQ(form->FindComponent(QStringLiteral("HeaderLabel")), header);
    EXPECT_EQ(header->Parent(), form.get());
    EXPECT_EQ(header->Caption(), QStringLiteral("VX-4800 Series Settings Program"));
    EXPECT_EQ(header->Align(), alTop);
    EXPECT_EQ(header->Alignment(), taCenter);
    EXPECT_EQ(header->Top(), 0);
    EXPECT_EQ(header->Left(), 0);
    EXPECT_EQ(header->Width(), form->ClientWidth());
    EXPECT_EQ(header->Font().Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(header->Font().Size(), 18);
    EXPECT_TRUE(header->Font().Bold);
    EXPECT_EQ(header->Font().Color, clBlack);
    // At least one line of text high; an exact height would depend on the fonts of the machine.
    EXPECT_GE(header->Height(), QFontMetrics(header->Font().ToQFont()).height());

    // Found by name through the main form, which means that the form owns both windows and frees
    // them with itself.
    EXPECT_EQ(form->FindComponent(QStringLiteral("HelpForm")), sup->HelpForm());
    EXPECT_EQ(form->FindComponent(QStringLiteral("TechForm")), sup->TechForm());
}

struct TitleCase {
    const char* name;
    std::function<void(TTestSupporter&)> setup;
    const char* title;
};

class TitleTest : public SupportTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, HeaderSaysWhichCard)
{
    GetParam().setup(*sup);
    Build();
    ASSERT_NE(sup->HeaderLabel(), nullptr);
    EXPECT_EQ(sup->HeaderLabel()->Caption(), QString::fromUtf8(GetParam().title));
}

// Used as a case of its own and inside another one. It sets a card handler together with the
// failing answer, as a program that looks for cards would have it.
auto NotInstalled = [](TTestSupporter& s) {
    s.OnGetCardString = [](TObject*, int32_t) { return QString(); };
    s.installed = false;
};

// Without the series flag the "not found" title loses the word Card along with Series: "No VX-4800
// Found".
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTest,
    ::testing::Values(
        TitleCase{"ThisProgram", [](TTestSupporter&) {}, "VX-4800 Series Settings Program"},
        TitleCase{"NotASeries", [](TTestSupporter& s) { s.SetbSeries(false); }, "VX-4800 Settings Program"},
        TitleCase{"CardNameB",
                  [](TTestSupporter& s) {
                      s.SetCardNameB(QStringLiteral("VX-4800B"));
                      s.SetUseCardNameB(true);
                  },
                  "VX-4800B Series Settings Program"},
        TitleCase{"CardNameBUnused", [](TTestSupporter& s) { s.SetCardNameB(QStringLiteral("VX-4800B")); },
                  "VX-4800 Series Settings Program"},
        TitleCase{"NotInstalled", NotInstalled, "No VX-4800 Series Card Found"},
        TitleCase{"NotInstalledNotASeries",
                  [](TTestSupporter& s) {
                      NotInstalled(s);
                      s.SetbSeries(false);
                  },
                  "No VX-4800 Found"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The delayed help window

TEST_F(SupportTest, HelpComesUpOnceATenthOfASecondAfterTheBuild)
{
    Build();
    THelpForm* help = sup->HelpForm();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(sup->TechForm()->isVisible());
    EXPECT_TRUE(sup->HelpPending());
    EXPECT_TRUE(TestAccess::TickTimerRunning(*sup));
    // Compares the whole list, so a second request or another interval fails as well.
    EXPECT_EQ(intervals, std::vector<int>{100});
    // A tenth of a second, not "about": Qt's default timers may fire 5 % late.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(timerTarget);
    // Must hold before timers[0] is read. The list has the timers now active on the object that
    // asked for one.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].timerType, Qt::PreciseTimer);

    EXPECT_TRUE(WaitUntil([&] { return help->isVisible(); }));
    EXPECT_FALSE(sup->HelpPending());
    EXPECT_FALSE(TestAccess::TickTimerRunning(*sup));

    // Hidden again, it stays hidden: the timer is gone.
    help->Hide();
    // Longer than the interval of 100 ms, so a timer that kept repeating would have brought the
    // window back by now.
    ProcessEvents(150);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(intervals.size(), 1u);
    // The help window's tick is not a calibration tick: with Calibrating off, no pass may run.
    EXPECT_EQ(sup->passes, 0);
    EXPECT_TRUE(Seam().errors.isEmpty());
}

TEST_F(SupportTest, HelpIsPreparedInTheWaitAndShowsAsIfPreparedThen)
{
    // Set before the build, and larger than 800 by 600, so the window that is prepared is one that
    // had to grow.
    Seam().screen = {1024, 768};
    Build();
    THelpForm* help = sup->HelpForm();
    // Well inside the 100 ms before the window comes up, yet enough events for the preparation to
    // run.
    ProcessEvents(20);
    ASSERT_FALSE(help->isVisible());
    // Laid out already, at the width the text will have on screen, and its
    // window made but not shown.
    QTextEdit* edit = help->HelpRich->findChild<QTextEdit*>();
    // A page as wide as the viewport means that the text is already wrapped for the width it will
    // be shown at, leaving no layout for the moment of showing.
    EXPECT_EQ(edit->document()->pageSize().width(), edit->viewport()->width());
    // windowHandle() gives Qt's window object and its handle() the platform's window behind it.
    // Both must exist while the window is still invisible.
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_NE(help->windowHandle()->handle(), nullptr);
    EXPECT_FALSE(help->windowHandle()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return help->isVisible(); }));

    // The same window built and shown with no wait before it.
    THelpForm cold(nullptr);
    cold.Build(sup->HelpDocument());
    cold.ShowWindow();
    // Waits for exposure and not just visibility: isVisible() turns true before the window system
    // has the window on screen.
    ASSERT_TRUE(WaitUntil([&] { return cold.windowHandle() && cold.windowHandle()->isExposed(); }));
    EXPECT_EQ(cold.geometry(), help->geometry());
    // Has to match first, as images of different sizes could not be equal and the comparison below
    // would say nothing about the text.
    ASSERT_EQ(cold.HelpRich->findChild<QTextEdit*>()->viewport()->size(), edit->viewport()->size());
    const QImage shown = edit->viewport()->grab().toImage();
    EXPECT_EQ(shown, cold.HelpRich->findChild<QTextEdit*>()->viewport()->grab().toImage());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

TEST_F(SupportTest, WithoutATimerTheErrorIsReportedAndNoHelpComes)
{
    // The wrapper from SetUp now answers 0, which the component has to take as a refusal.
    grantTimers = false;
    Build();
    // Equality with a list of one also shows that the failure is reported a single time.
    EXPECT_EQ(Seam().errors, QStringList{QStringLiteral("Not enough timers available")});
    // Everything before the timer was built.
    ASSERT_NE(sup->HeaderLabel(), nullptr);
    EXPECT_EQ(sup->HeaderLabel()->Caption(), QStringLiteral("VX-4800 Series Settings Program"));
    ProcessEvents(150);
    EXPECT_FALSE(sup->HelpForm()->isVisible());
    EXPECT_FALSE(TestAccess::TickTimerRunning(*sup));
}

TEST_F(SupportTest, AFailingCardListIsReportedAndTheProgramGoesOn)
{
    Application->OnIdle = [this](TObject* s, bool& done) { sup->AppIdle(s, done); };
    sup->OnGetCardString = [](TObject*, int32_t) { return QString(); };
    sup->cardListFails = true;
    bool done = true;
    // Called directly, so nothing between AppIdle and the test would catch the exception: it has
    // to be caught and reported inside. The handler also removes itself while it is being run.
    Application->OnIdle(Application, done);
    EXPECT_EQ(Seam().errors, QStringList{QStringLiteral("The card list failed")});
    // Removed although the build failed; otherwise the same error would come back at each idle
    // moment.
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle));
    ProcessEvents(150);
    EXPECT_FALSE(sup->HelpForm()->isVisible());
    EXPECT_EQ(Seam().errors.size(), 1);
}

TEST_F(SupportTest, CalibrationTicksUntilCalibratingEnds)
{
    // The help window and calibration share the tick timer. Waiting for help first means that its
    // tick is over, so the timer seen running below was started by SetCalibrating.
    BuildAndShowHelp();
    sup->passFails = true;
    sup->SetCalibrating(true);
    EXPECT_TRUE(TestAccess::TickTimerRunning(*sup));
    // Each failing tick is reported and ends; the next one comes all the same.
    EXPECT_TRUE(WaitUntil([&] { return sup->passes >= 2; }));
    // One report for each pass. No events run between the wait and this line, so the two numbers
    // cannot move apart here.
    EXPECT_EQ(Seam().errors.size(), sup->passes);
    EXPECT_EQ(Seam().errors.value(0), QStringLiteral("The calibration pass failed"));
    sup->SetCalibrating(false);
    EXPECT_FALSE(TestAccess::TickTimerRunning(*sup));
    // Kept after the stop; the wait of 150 ms would have room for at least one more tick if the
    // timer still ran.
    const int passes = sup->passes;
    ProcessEvents(150);
    EXPECT_EQ(sup->passes, passes);
}

TEST_F(SupportTest, AHelpWindowFreedBeforeItsTimeIsNotShown)
{
    Build();
    // Deleted during the 100 ms of waiting. The component must notice, as the null answer below
    // shows, and the tick that is still due must end the timer without a window to show.
    delete sup->HelpForm();
    EXPECT_EQ(sup->HelpForm(), nullptr);
    ProcessEvents(150);
    EXPECT_FALSE(TestAccess::TickTimerRunning(*sup));
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// ---------------------------------------------------------------------------
// The help window

TEST_F(SupportTest, HelpWindowShowsTheDocument)
{
    Seam().screen = {800, 600};
    THelpForm* help = BuildAndShowHelp();
    EXPECT_EQ(help->Name(), QStringLiteral("HelpForm"));
    EXPECT_EQ(help->Caption(), QStringLiteral("Instructions for Settings utility"));
    EXPECT_EQ(help->FormStyle(), fsStayOnTop);
    EXPECT_EQ(help->Position(), poMainFormCenter);
    EXPECT_EQ(help->BorderStyle(), bsSizeable);
    EXPECT_EQ(help->CloseButton, nullptr);

    EXPECT_EQ(help->HelpLabel->Caption(), QStringLiteral("How to use this program"));
    EXPECT_EQ(help->HelpLabel->Align(), alTop);
    EXPECT_EQ(help->HelpLabel->Alignment(), taCenter);
    EXPECT_EQ(help->HelpLabel->Font().Name, QStringLiteral("Verdana"));
    EXPECT_EQ(help->HelpLabel->Font().Size(), 12);
    EXPECT_TRUE(help->HelpLabel->Font().Bold);

    EXPECT_EQ(help->StartButton->Caption(), QStringLiteral("Start"));
    // Start is both the Default and the Cancel button, so Enter and Escape do the same as a click;
    // HelpStartTest tries all three.
    EXPECT_TRUE(help->StartButton->Default());
    EXPECT_TRUE(help->StartButton->Cancel());
    EXPECT_EQ(help->StartButton->TabOrder(), 0);

    TRichEdit* rich = help->HelpRich;
    EXPECT_TRUE(rich->ReadOnly());
    EXPECT_EQ(rich->ScrollBars(), ssVertical);
    EXPECT_EQ(rich->Color(), 0x00DDDDDD);
    const QTextDocument& doc = *rich->findChild<QTextEdit*>()->document();
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral("ORLIX VX-4800 Series Settings Program"));
    // Looks up the first occurrence of the text, so the texts asked for must be unambiguous from
    // the top of the document. The cursor goes one past its first character because charFormat()
    // describes the character before the cursor. The const_cast is there for the constructor of
    // QTextCursor; nothing is changed through it.
    auto formatAt = [&doc](const QString& word) {
        QTextCursor c(const_cast<QTextDocument*>(&doc));
        c.setPosition(doc.toPlainText().indexOf(word) + 1);
        return c.charFormat();
    };
    const QTextCharFormat title = formatAt(QStringLiteral("ORLIX"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    // \fs32 in the document is in half points, hence 16; the body's \fs24 gives the 12 below.
    EXPECT_EQ(title.fontPointSize(), 16.0);
    const QTextCharFormat body = formatAt(QStringLiteral("This program"));
    EXPECT_EQ(body.fontWeight(), QFont::Normal);
    EXPECT_EQ(body.fontPointSize(), 12.0);
    EXPECT_EQ(body.foreground().color(), QColor(64, 64, 64));
    EXPECT_EQ(formatAt(QStringLiteral("Yellow circles")).foreground().color(), QColor(255, 255, 64));
    EXPECT_EQ(formatAt(QStringLiteral("Blue circles")).foreground().color(), QColor(64, 64, 255));
    EXPECT_EQ(formatAt(QStringLiteral("Red circles")).foreground().color(), QColor(255, 64, 64));
    EXPECT_EQ(formatAt(QStringLiteral("Red circles")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(QStringLiteral("setup circles")).foreground().color(), QColor(255, 255, 64));
    // Yellow but not bold: this text follows the closed group of "Red circles", whose \b ended
    // with it.
    EXPECT_EQ(formatAt(QStringLiteral("setup circles")).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(QStringLiteral("calibration circles")).foreground().color(), QColor(255, 64, 64));
}

struct ScreenCase {
    int screenWidth, screenHeight;
    int clientWidth, clientHeight;
};

class HelpSizeTest : public SupportTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HelpSizeTest, GrowsWithTheScreen)
{
    const ScreenCase& c = GetParam();
    Seam().screen = {c.screenWidth, c.screenHeight};
    THelpForm* help = BuildAndShowHelp();
    ASSERT_TRUE(help->isVisible());
    const int cw = help->ClientWidth(), ch = help->ClientHeight();
    EXPECT_EQ(cw, c.clientWidth);
    EXPECT_EQ(ch, c.clientHeight);
    // Start stays centred, 8 pixels above the bottom edge.
    const TButton* start = help->StartButton;
    EXPECT_EQ(start->Width(), 173);
    EXPECT_EQ(start->Height(), 25);
    // Twice the left edge plus the width equals the client width when exactly centred. An odd
    // remainder cannot be halved, so one pixel is allowed: 390 - 173 = 217 leaves 108 on one side
    // and 109 on the other.
    EXPECT_LE(std::abs(2 * start->Left() + start->Width() - cw), 1) << start->Left();
    EXPECT_EQ(start->Top() + start->Height(), ch - 8);
    // The text takes the rest.
    const TRichEdit* rich = help->HelpRich;
    EXPECT_EQ(rich->Left(), 0);
    EXPECT_EQ(rich->Top(), 24);
    EXPECT_EQ(rich->Width(), cw);
    // 41 is the 8 below the button, its height of 25 and a gap of 8 above it. At a client height
    // of 138 the text ends at 97 and the button runs from 105 to 130.
    EXPECT_EQ(rich->Top() + rich->Height(), ch - 41);
    EXPECT_EQ(help->HelpLabel->Width(), cw);
}

// The base size is 305 by 138 for a screen of 800 by 600. At 1024 by 768 the factor 1.28 gives
// 390.4 and 176.64, rounded to 390 and 177. At 1920 by 1080 the width sets the factor, 1920 / 800
// = 2.4, giving 732 and 331. A smaller screen does not shrink the window.
INSTANTIATE_TEST_SUITE_P(Screens, HelpSizeTest,
                         ::testing::Values(ScreenCase{800, 600, 305, 138}, ScreenCase{1024, 768, 390, 177},
                                           ScreenCase{1920, 1080, 732, 331}, ScreenCase{640, 480, 305, 138}),
                         [](const auto& info) {
                             return std::to_string(info.param.screenWidth) + "x" +
                                    std::to_string(info.param.screenHeight);
                         });

TEST(HelpFormScaleTest, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(390.4), 390);
    EXPECT_EQ(RoundHalfEven(176.64), 177);
    // A half goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4; rounding halves
    // up would give 3 for the first.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    // An exact comparison of doubles, which a single division such as 1024 / 800 meets, since it
    // yields the double nearest to 1.28.
    EXPECT_EQ(LargeScreenFactor(1024, 768), 1.28);
    EXPECT_EQ(LargeScreenFactor(640, 480), 1.0);
}

enum class StartBy { Click, Enter, Escape };

class HelpStartTest : public SupportTest, public ::testing::WithParamInterface<StartBy> {};

TEST_P(HelpStartTest, HidesHelpAndStartsTheSequenceOnTheFirstBoard)
{
    THelpForm* help = BuildAndShowHelp();
    ASSERT_TRUE(help->isVisible());
    switch (GetParam()) {
    // Clicks the Qt button inside the control, so the path from Qt's signal to the program's
    // handler is tested too; the two keys go to the window instead.
    case StartBy::Click: help->StartButton->findChild<QPushButton*>()->click(); break;
    case StartBy::Enter: Key(help, Qt::Key_Return); break;
    case StartBy::Escape: Key(help, Qt::Key_Escape); break;
    }
    EXPECT_FALSE(help->isVisible());
    // No events are processed in between, so the message must have reached the board by the time
    // the click or key returns.
    EXPECT_EQ(form->board->starts, 1);
    EXPECT_EQ(form->secondBoard->starts, 0);

    // Shown again from the menu, it starts the sequence again.
    help->ShowWindow();
    EXPECT_TRUE(help->isVisible());
    help->StartButton->findChild<QPushButton*>()->click();
    EXPECT_EQ(form->board->starts, 2);
    EXPECT_TRUE(Seam().errors.isEmpty());
}

std::string StartName(const ::testing::TestParamInfo<StartBy>& info)
{
    switch (info.param) {
    case StartBy::Click: return "Click";
    case StartBy::Enter: return "Enter";
    case StartBy::Escape: return "Escape";
    }
    // Reached only by a value outside the enumeration; the switch names each of its members.
    return {};
}

INSTANTIATE_TEST_SUITE_P(Ways, HelpStartTest, ::testing::Values(StartBy::Click, StartBy::Enter, StartBy::Escape),
                         StartName);

TEST_F(SupportTest, StartWithoutABoardOnlyHides)
{
    // Deleted before the build, so Start finds a form that holds a label but no board to send the
    // message to.
    delete form->board;
    delete form->secondBoard;
    THelpForm* help = BuildAndShowHelp();
    help->StartButton->findChild<QPushButton*>()->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// The sequence really starts: the first circle's popup comes up pinned.
TEST_F(SupportTest, StartOpensTheFirstCirclesPopup)
{
    auto* circle = new TBoardHighlight(form.get());
    circle->SetParent(form->board);
    circle->SetBounds(10, 10, 30, 30);
    circle->SetTitle(QStringLiteral("Base Address"));
    // The sequence begins at the circle named here, and the recording board passes the start
    // message on to the real one.
    form->board->SetFirst(circle);
    THelpForm* help = BuildAndShowHelp();
    help->StartButton->findChild<QPushButton*>()->click();
    EXPECT_TRUE(circle->Pinned());
    EXPECT_TRUE(Seam().errors.isEmpty()) << Seam().errors.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------
// The technical support window

TEST_F(SupportTest, TechWindowFitsItsText)
{
    Build();
    TTechForm* tech = sup->TechForm();
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->Name(), QStringLiteral("TechForm"));
    EXPECT_EQ(tech->Caption(), QStringLiteral("Technical Support"));
    EXPECT_EQ(tech->FormStyle(), fsStayOnTop);
    EXPECT_EQ(tech->ClientWidth(), 305);
    EXPECT_EQ(tech->ClientHeight(), 122);
    EXPECT_EQ(tech->TechMemo->BoundsRect(), Bounds(0, 0, 305, 89));
    // Centred and flush with the bottom: (305 - 73) / 2 = 116 and 97 + 25 = 122, the client
    // height. The text above ends at 89, which leaves a gap of 8.
    EXPECT_EQ(tech->CloseButton->BoundsRect(), Bounds(116, 97, 73, 25));
    EXPECT_TRUE(tech->TechMemo->ReadOnly());
    EXPECT_TRUE(tech->TechMemo->WordWrap());
    EXPECT_EQ(tech->TechMemo->ScrollBars(), ssVertical);
    // The copy is needed because replace() changes the string it is called on.
    EXPECT_EQ(tech->TechMemo->findChild<QPlainTextEdit*>()->toPlainText(),
              QString(sup->TechText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(tech->CloseButton->Cancel());
    // Cancel without Default: Escape closes this window but Enter does not, as the end of
    // TechCloseTest confirms.
    EXPECT_FALSE(tech->CloseButton->Default());
    EXPECT_EQ(tech->CloseButton->TabOrder(), 0);

    // The text grows with the window, Close stays centred at the bottom.
    tech->SetClientWidth(405);
    tech->SetClientHeight(222);
    EXPECT_EQ(tech->TechMemo->BoundsRect(), Bounds(0, 0, 405, 189));
    EXPECT_EQ(tech->CloseButton->Top(), 197);
    EXPECT_LE(std::abs(2 * tech->CloseButton->Left() + 73 - 405), 1);
}

enum class CloseBy { Click, Escape };

class TechCloseTest : public SupportTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(TechCloseTest, HidesTheWindowWhichShowsAgainAsItWas)
{
    Build();
    TTechForm* tech = sup->TechForm();
    // The second round shows that closing only hides the window: it comes back with the same size
    // and text.
    for (int round = 0; round < 2; ++round) {
        tech->ShowWindow();
        ASSERT_TRUE(tech->isVisible());
        EXPECT_EQ(tech->ClientWidth(), 305);
        EXPECT_TRUE(tech->TechMemo->findChild<QPlainTextEdit*>()->toPlainText().startsWith(
            QStringLiteral("There are several ways")));
        if (GetParam() == CloseBy::Click)
            tech->CloseButton->findChild<QPushButton*>()->click();
        else
            Key(tech, Qt::Key_Escape);
        EXPECT_FALSE(tech->isVisible());
    }
    // Enter has no button to reach.
    tech->ShowWindow();
    Key(tech, Qt::Key_Return);
    EXPECT_TRUE(tech->isVisible());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TechCloseTest, ::testing::Values(CloseBy::Click, CloseBy::Escape),
                         [](const auto& info) { return info.param == CloseBy::Click ? "Click" : "Escape"; });

TEST_F(SupportTest, CloseButtonClickIgnoresWhatHasNoWindow)
{
    // Three senders without a window: a button with no parent, no sender at all, and a component
    // that is not a control. The handler must return quietly for each.
    TButton loose(nullptr);
    sup->CloseButtonClick(&loose);
    sup->CloseButtonClick(nullptr);
    sup->CloseButtonClick(sup);
    EXPECT_TRUE(Seam().errors.isEmpty());
}

}  // namespace
