// A calibration run of the support component: the passes a timer drives, the
// channel lists they fill, the total failure and its Retry, and a run that
// cannot go on.
#include "Button.h"
#include "ComboBox.h"
#include "Form.h"
#include "Label.h"
#include "SetupSupporter.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <deque>
#include <memory>
#include <string>

namespace {

// The pass is the support component's own business; tests may run one now.
class TPassSupporter : public TSetupSupporter {
public:
    using TSetupSupporter::CalibrationPass;
    using TSetupSupporter::TSetupSupporter;
};

// A main window with two calibration popups. The sets are added before the
// popups' controls exist, as a popup builds them only when it first shows;
// a third popup is never built, and a fourth set names nothing at all.
class TCalibHost : public TForm {
public:
    TCalibHost() : TForm(nullptr)
    {
        SetName(QStringLiteral("CalibHost"));
        SetSup = new TPassSupporter(this);
        SetSup->SetName(QStringLiteral("SetSup"));
        // The members whose addresses go in here are still null, so the supporter must read them
        // again when a pass runs, and the host must stay at one address while SetSup uses them.
        // WaitLabelA is listed twice, so one set names the same control more than once.
        SetSup->AddCalibSet({&ChannelBoxA, &StartButtonA, &WaitLabelA, &WaitLabelA});
        SetSup->AddCalibSet({&ChannelBoxB, &StartButtonB, &WaitLabelB});
        // These three pointers stay null for the host's whole life. A pass that walks the sets
        // meets them after two complete sets and has to pass over them without failing.
        SetSup->AddCalibSet({&UnbuiltBox, &UnbuiltButton, &UnbuiltLabel});
        SetSup->AddCalibSet({});

        ChannelBoxA = NewBox(QStringLiteral("ChannelBoxA"));
        ChannelBoxB = NewBox(QStringLiteral("ChannelBoxB"));
        StartButtonA = NewRunningButton();
        StartButtonB = NewRunningButton();
        WaitLabelA = new TLabel(this);
        WaitLabelA->SetParent(this);
        WaitLabelB = new TLabel(this);
        WaitLabelB->SetParent(this);

        // Each pass leaves one "begin" in the log and one time in beganAt, so Begins() counts
        // passes and beganAt tells when each of them started.
        SetSup->SetOnBeginCalib([this](TObject* sender) {
            EXPECT_EQ(sender, SetSup);
            log << QStringLiteral("begin");
            beganAt.push_back(clock.elapsed());
        });
        // The flag is read before script runs, so the channel that clears it is still logged with
        // a mark: if channel 2 clears it, the log reads "2!" and then "3". Whatever script throws
        // passes straight through to the supporter.
        SetSup->OnGetCalibString = [this](TObject* sender, uint8_t channel, bool& itsAllBad) {
            EXPECT_EQ(sender, SetSup);
            // The channel, marked when the run still counts as a total failure.
            log << QString::number(channel) + (itsAllBad ? QStringLiteral("!") : QString());
            return script(channel, itsAllBad);
        };
        SetSup->OnStartButtonClick = [this](TObject*) { ++startClicks; };
        // The clock must run before the first pass or box, as both read elapsed(), which is
        // undefined on a timer that was not started. Nothing above begins a run, so starting it
        // last is early enough.
        clock.start();
    }

    // Ten items, so the two beyond the eight channels show what a pass
    // leaves alone.
    TComboBox* NewBox(const QString& name)
    {
        auto* box = new TComboBox(this);
        // The name matters: the error about a channel list that is too short quotes it.
        box->SetName(name);
        box->SetParent(this);
        box->SetItems(QStringList(10, QStringLiteral("-")));
        return box;
    }
    // A start button as the program leaves it while a run is under way.
    TButton* NewRunningButton()
    {
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetCaption(QStringLiteral("Stop"));
        // While this handler is in place a click counts as a stop. Once the end of a run has
        // handed the button back, a click reaches OnStartButtonClick and counts as a start;
        // ButtonsRestored() tells the two states apart by these counters.
        button->OnClick = [this](TObject*) { ++stopClicks; };
        return button;
    }
    int Begins() const { return static_cast<int>(beganAt.size()); }

    TPassSupporter* SetSup = nullptr;
    TComboBox* ChannelBoxA = nullptr;
    TComboBox* ChannelBoxB = nullptr;
    TButton* StartButtonA = nullptr;
    TButton* StartButtonB = nullptr;
    TControl* WaitLabelA = nullptr;
    TControl* WaitLabelB = nullptr;
    TComboBox* UnbuiltBox = nullptr;
    TButton* UnbuiltButton = nullptr;
    TControl* UnbuiltLabel = nullptr;

    // What each channel answers; by default none does.
    std::function<QString(uint8_t, bool&)> script = [](uint8_t, bool&) { return QStringLiteral("no reading"); };
    QStringList log;
    std::vector<qint64> beganAt;
    QElapsedTimer clock;
    int startClicks = 0;
    int stopClicks = 0;
};

// Title, text and flags of the expected box, joined by bars as Seam().boxes keeps them. The flags
// are part of the comparison, so a change of icon, buttons or default button (the second one,
// Cancel) fails the tests too.
const QString kFailureBox =
    QStringLiteral("Total A/D failure|Total A/D failure. The card may not be installed, or it may be installed at a "
                   "different base address.|%1")
        .arg(MB_ICONWARNING | MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND);

class CalibrationTest : public SeamTest {
protected:
    // The base class goes first, so that recordBox and recordError pick up the hooks in place
    // after it; the wrappers below then call those. Both wrappers dereference host, so they can
    // serve a report only while the host exists. Cancel as the standing answer makes a total
    // failure end the run unless a test queues something else.
    void SetUp() override
    {
        SeamTest::SetUp();
        Seam().nextAnswer = IDCANCEL;
        recordBox = Seams::MessageBox;
        recordError = Seams::ErrorReport;
        // Each box and error report also notes whether a pass could still
        // come while it is open.
        Seams::MessageBox = [this](const String& text, const String& caption, unsigned flags) {
            // Taken on entry, before the box is recorded or answered, so it shows the state the
            // supporter was in when it opened the box. Either sign counts: a timer still ticking
            // or a run still marked as calibrating.
            runningAtReport.push_back(TestAccess::TickTimerRunning(*host->SetSup) || host->SetSup->Calibrating());
            // The recorder is called even when an answer is queued, since it is what puts the box
            // into Seam().boxes; a queued answer then replaces the one it returned.
            int answer = recordBox(text, caption, flags);
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            // Noted last, so that a delay measured from here begins when the box is answered, not
            // when it opens.
            answeredAt.push_back(host->clock.elapsed());
            return answer;
        };
        Seams::ErrorReport = [this](const String& message) {
            runningAtReport.push_back(TestAccess::TickTimerRunning(*host->SetSup) || host->SetSup->Calibrating());
            recordError(message);
        };
        host = std::make_unique<TCalibHost>();
    }
    // The wrappers capture this fixture and must not outlive it, so the saved hooks go back before
    // the base class tears down. The host goes first, while the seams are still in its tests'
    // hands.
    void TearDown() override
    {
        host.reset();
        Seams::MessageBox = recordBox;
        Seams::ErrorReport = recordError;
        SeamTest::TearDown();
    }

    bool Running() const { return host->SetSup->Calibrating() || TestAccess::TickTimerRunning(*host->SetSup); }
    // Whether both start buttons are Start buttons again; clicks them to see.
    bool ButtonsRestored()
    {
        // The counts are compared with those from before the clicks, so earlier clicks do no harm.
        // Only two starts and no stop count as restored. With one button handed back and the other
        // not, the result is false and the caption checks below fail, as both are then expected to
        // read Stop.
        const int starts = host->startClicks, stops = host->stopClicks;
        for (TButton* b : {host->StartButtonA, host->StartButtonB})
            b->findChild<QPushButton*>()->click();
        const bool restored = host->startClicks == starts + 2 && host->stopClicks == stops;
        EXPECT_EQ(host->StartButtonA->Caption(), restored ? QStringLiteral("Start") : QStringLiteral("Stop"));
        EXPECT_EQ(host->StartButtonB->Caption(), restored ? QStringLiteral("Start") : QStringLiteral("Stop"));
        return restored;
    }

    std::unique_ptr<TCalibHost> host;
    std::function<int(const String&, const String&, unsigned)> recordBox;
    std::function<void(const String&)> recordError;
    std::deque<int> answers;  // then Seam().nextAnswer
    // One entry for each box or error report, in the order they came; false means the run was
    // already over by then.
    std::vector<bool> runningAtReport;
    std::vector<qint64> answeredAt;
};

// The pass is called directly and no events are processed around it, so the timer cannot add a
// second one and the log holds exactly one pass. Channel 3, for example, answers "30 mV" and must
// read "Channel 3", a tab and "30 mV" in both lists, while items 8 and 9 keep their dash.
TEST_F(CalibrationTest, APassWritesEveryChannelIntoEverySet)
{
    host->script = [](uint8_t channel, bool& itsAllBad) {
        if (channel == 2)
            itsAllBad = false;
        return QStringLiteral("%1 mV").arg(channel * 10);
    };
    host->SetSup->SetCalibrating(true);
    host->SetSup->CalibrationPass();

    EXPECT_EQ(host->log, QStringList({"begin", "0!", "1!", "2!", "3", "4", "5", "6", "7"}));
    QStringList expected;
    for (int c = 0; c < 8; ++c)
        expected << QStringLiteral("Channel %1\t%2 mV").arg(c).arg(c * 10);
    expected << QStringLiteral("-") << QStringLiteral("-");
    EXPECT_EQ(host->ChannelBoxA->Items(), expected);
    EXPECT_EQ(host->ChannelBoxB->Items(), expected);
    EXPECT_FALSE(host->WaitLabelA->Visible());
    EXPECT_FALSE(host->WaitLabelB->Visible());
    // A channel answered: no failure, the run goes on.
    EXPECT_TRUE(Seam().boxes.isEmpty());
    EXPECT_TRUE(host->SetSup->Calibrating());
    EXPECT_TRUE(TestAccess::TickTimerRunning(*host->SetSup));
    // Checked last because it clicks the buttons.
    EXPECT_FALSE(ButtonsRestored());
}

// No run is needed for this. Item 3 is replaced while it is selected, so both the index and the
// text shown in the closed box must survive the change. An empty reading still writes the
// channel's name and its tab.
TEST_F(CalibrationTest, ShowChannelKeepsTheSelection)
{
    host->ChannelBoxA->SetItemIndex(3);
    host->SetSup->ShowChannel(3, QStringLiteral("+1.25 V"));
    host->SetSup->ShowChannel(0, QString());
    EXPECT_EQ(host->ChannelBoxA->ItemIndex(), 3);
    EXPECT_EQ(host->ChannelBoxA->ComboText(), QStringLiteral("Channel 3\t+1.25 V"));
    EXPECT_EQ(host->ChannelBoxB->Items().mid(0, 4), QStringList({"Channel 0\t", "-", "-", "Channel 3\t+1.25 V"}));
}

struct EndCase {
    const char* name;
    int channels;
    int answeringChannel;  // -1: none answers
    bool changeButtons;
    bool failure;  // a total failure, which ends the run
};

class CalibrationEndTest : public CalibrationTest, public ::testing::WithParamInterface<EndCase> {};

// The log holds one "begin" and one entry for each channel, so 9 entries for 8 channels and 1 for
// none. A failure must show one box, opened after the run had stopped; otherwise there is no box
// and the run is still on.
TEST_P(CalibrationEndTest, ATotalFailureEndsTheRunWhenCancelled)
{
    const EndCase& c = GetParam();
    host->SetSup->SetChannels(c.channels);
    host->SetSup->SetChangeButtons(c.changeButtons);
    host->script = [&c](uint8_t channel, bool& itsAllBad) {
        if (channel == c.answeringChannel)
            itsAllBad = false;
        return QStringLiteral("reading");
    };
    host->SetSup->SetCalibrating(true);
    host->SetSup->CalibrationPass();

    EXPECT_EQ(host->log.size(), 1 + c.channels);
    EXPECT_EQ(Seam().boxes, c.failure ? QStringList{kFailureBox} : QStringList{});
    EXPECT_EQ(runningAtReport, std::vector<bool>(c.failure ? 1 : 0, false));
    EXPECT_EQ(Running(), !c.failure);
    // The end of a run hands the buttons back only with ChangeButtons on; without it the run is
    // over but both still say Stop.
    EXPECT_EQ(ButtonsRestored(), c.failure && c.changeButtons);
    // Ended or not, what the run hid stays hidden.
    EXPECT_FALSE(host->WaitLabelA->Visible());
    EXPECT_FALSE(host->WaitLabelB->Visible());
}

// With no channels nothing gets the chance to clear the flag, so the pass counts as a total
// failure. In the last case channel 7, the last one asked, clears it, and that alone keeps the run
// going.
INSTANTIATE_TEST_SUITE_P(Runs, CalibrationEndTest,
                         ::testing::Values(EndCase{"NoChannelAnswers", 8, -1, true, true},
                                           EndCase{"WithoutChangeButtonsOnlyEnds", 8, -1, false, true},
                                           EndCase{"NoChannelsIsATotalFailure", 0, -1, true, true},
                                           EndCase{"OneAnsweringChannelIsEnough", 8, 7, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the timer drives the passes. The first box is answered with Retry and the second with
// Cancel, so exactly two passes may begin; the wait at the end gives a third one time to show
// itself.
TEST_F(CalibrationTest, RetryRunsTheNextPassATimerPeriodLater)
{
    answers = {IDRETRY, IDCANCEL};
    host->SetSup->SetCalibrating(true);
    ASSERT_TRUE(WaitUntil([this] { return Seam().boxes.size() == 2; }));

    EXPECT_EQ(Seam().boxes, QStringList({kFailureBox, kFailureBox}));
    EXPECT_EQ(runningAtReport, std::vector<bool>({false, false}));
    ASSERT_EQ(host->Begins(), 2);
    // A pass run straight from the Retry answer would begin almost at once; this lower bound shows
    // that it waited for the timer.
    EXPECT_GE(host->beganAt[1] - answeredAt[0], 90);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(ButtonsRestored());
    ProcessEvents(250);
    EXPECT_EQ(host->Begins(), 2);
}

// The begin event still comes once, before the missing handler is noticed. The run is stopped
// first and the warning shown after that, and the buttons are handed back although no test code
// turned ChangeButtons on.
TEST_F(CalibrationTest, WithoutOnGetCalibStringTheRunEndsWithAWarning)
{
    host->SetSup->OnGetCalibString = nullptr;
    host->SetSup->SetCalibrating(true);
    ASSERT_TRUE(WaitUntil([] { return !Seam().boxes.isEmpty(); }));
    ProcessEvents(250);

    EXPECT_EQ(host->Begins(), 1);
    EXPECT_EQ(Seam().boxes, QStringList{QStringLiteral("OnGetCalibString Not Assigned|Error: calibration begun, but "
                                                       "OnGetCalibString isn't assigned.|%1")
                                            .arg(MB_ICONWARNING | MB_OK | MB_TOPMOST | MB_SETFOREGROUND)});
    EXPECT_EQ(runningAtReport, std::vector<bool>{false});
    EXPECT_FALSE(Running());
    EXPECT_TRUE(ButtonsRestored());
    // It ended before anything was hidden.
    EXPECT_TRUE(host->WaitLabelA->Visible());
    EXPECT_TRUE(Seam().errors.isEmpty());
}

struct ErrorCase {
    const char* name;
    // Applied to the finished host just before the run begins, so it can replace the script or the
    // items of a list.
    std::function<void(TCalibHost&)> setup;
    const char* error;
};

class CalibrationErrorTest : public CalibrationTest, public ::testing::WithParamInterface<ErrorCase> {};

// The script does not clear the flag in either case, so a pass that carried on after the error
// would end with the total failure box; the empty box list shows that the error cuts the pass
// short. The extra wait would reveal a second report or another pass.
TEST_P(CalibrationErrorTest, AnErrorInAPassEndsTheRunAndIsReportedOnce)
{
    GetParam().setup(*host);
    host->SetSup->SetCalibrating(true);
    ASSERT_TRUE(WaitUntil([] { return !Seam().errors.isEmpty(); }));
    ProcessEvents(250);

    EXPECT_EQ(Seam().errors, QStringList{QString::fromUtf8(GetParam().error)});
    EXPECT_EQ(runningAtReport, std::vector<bool>{false});
    EXPECT_EQ(host->Begins(), 1);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(ButtonsRestored());
    EXPECT_TRUE(Seam().boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Errors, CalibrationErrorTest,
                         ::testing::Values(ErrorCase{"FromOnGetCalibString",
                                                     [](TCalibHost& h) {
                                                         h.script = [](uint8_t channel, bool&) -> QString {
                                                             if (channel == 3)
                                                                 throw Exception(QStringLiteral("A/D read failed"));
                                                             return QString();
                                                         };
                                                     },
                                                     "A/D read failed"},
                                           ErrorCase{"AChannelListTooShort",
                                                     [](TCalibHost& h) {
                                                         // Five items serve channels 0 to 4, so channel 5 is
                                                         // the first without one. ChannelBoxA keeps its ten,
                                                         // which is why the message names ChannelBoxB.
                                                         h.ChannelBoxB->SetItems(QStringList(5, QStringLiteral("-")));
                                                     },
                                                     "The channel list ChannelBoxB has no item for channel 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
