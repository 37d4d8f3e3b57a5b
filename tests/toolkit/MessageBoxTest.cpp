// The real message box behind the seam: its title, text, icon and buttons,
// the answer each button gives, and the foreground that both kinds of box
// may ask for.
#include "Application.h"
#include "Form.h"
#include "Seams.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
struct BoxCase {
    const char* name;
    unsigned flags;
    QMessageBox::StandardButton press;
    int answer;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton;  // NoButton: none chosen
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// What the box showed while it waited for the user.
struct Seen {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool onTop = false;
    bool raised = false;  // brought to the front of the other windows
    bool active = false;
    QRect where;  // frame included
};

// Notes a message box being raised: what putting a window in front of the
// others does, whichever platform shows it.
class TRaiseWatch : public QObject {
public:
    bool raised = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange && qobject_cast<QMessageBox*>(o))
            raised = true;
        return false;
    }
};

class MessageBoxTest : public SeamTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        InstallRealServices();  // the real box, not the recorder
    }
    void TearDown() override
    {
        SeamTest::SetUp();  // recorders again for whatever runs next
        SeamTest::TearDown();
    }

    // Shows the box and, once it is up (and active, if it gets there within
    // a second), notes what it shows and presses the button.
    int ShowAndPress(unsigned flags, QMessageBox::StandardButton press)
    {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!box->isActiveWindow() && waited.elapsed() < 1000)
                return;
            poll->stop();
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << box->standardButton(b);
            if (box->defaultButton())
                seen.defaultButton = box->standardButton(box->defaultButton());
            seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.active = box->isActiveWindow();
            seen.where = box->frameGeometry();
            box->button(press)->click();
        });
        poll->start();
        TRaiseWatch watch;
        qApp->installEventFilter(&watch);
        const int answer = MessageBox(QStringLiteral("Something to say."), QStringLiteral("A title"), flags);
        qApp->removeEventFilter(&watch);
        seen.raised = watch.raised;
        delete poll;
        return answer;
    }

    Seen seen;
};
}  // namespace

class MessageBoxOnMonitorsTest : public MessageBoxTest {};

TEST_P(MessageBoxTest, ShowsWhatTheFlagsAskAndAnswersTheButtonPressed)
{
    const BoxCase& c = GetParam();
    EXPECT_EQ(ShowAndPress(c.flags, c.press), c.answer);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("A title"));
    EXPECT_EQ(seen.text, QStringLiteral("Something to say."));
    EXPECT_EQ(seen.icon, (c.flags & 0xF0) == MB_ICONWARNING ? QMessageBox::Warning : QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, c.buttons);
    if (c.defaultButton != QMessageBox::NoButton) {
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
    EXPECT_EQ(seen.onTop, (c.flags & MB_TOPMOST) != 0);
    // Both kinds of box can ask for the foreground.
    EXPECT_EQ(seen.raised, (c.flags & MB_SETFOREGROUND) != 0);
    if (c.flags & MB_SETFOREGROUND) {
        EXPECT_TRUE(seen.active);
    }
}

constexpr unsigned kWarnOnTop = MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND;

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(
        BoxCase{"PlainOk", MB_OK, QMessageBox::Ok, IDOK, {QMessageBox::Ok}, QMessageBox::NoButton},
        BoxCase{"WarningOk", kWarnOnTop | MB_OK, QMessageBox::Ok, IDOK, {QMessageBox::Ok}, QMessageBox::NoButton},
        BoxCase{"Retry",
                kWarnOnTop | MB_RETRYCANCEL | MB_DEFBUTTON2,
                QMessageBox::Retry,
                IDRETRY,
                {QMessageBox::Retry, QMessageBox::Cancel},
                QMessageBox::Cancel},
        BoxCase{"Cancel",
                kWarnOnTop | MB_RETRYCANCEL | MB_DEFBUTTON2,
                QMessageBox::Cancel,
                IDCANCEL,
                {QMessageBox::Retry, QMessageBox::Cancel},
                QMessageBox::Cancel},
        BoxCase{"RetryFirst",
                MB_RETRYCANCEL,
                QMessageBox::Cancel,
                IDCANCEL,
                {QMessageBox::Retry, QMessageBox::Cancel},
                QMessageBox::Retry}),
    [](const auto& info) { return std::string(info.param.name); });

// On a desktop of two monitors a box opens in the middle of the main
// window's monitor, not on the primary one.
TEST_F(MessageBoxOnMonitorsTest, OpensOnTheMainWindowsMonitor)
{
    const TMonitor primary{Bounds(0, 0, 1366, 768), Bounds(0, 0, 1366, 768), true};
    const TMonitor right{Bounds(1366, 0, 1280, 1024), Bounds(1366, 0, 1280, 1024), false};
    Seams::Monitors = [=] { return std::vector<TMonitor>{primary, right}; };
    TForm main(nullptr);
    main.SetBounds(1400, 50, 1000, 800);
    Application->SetMainForm(&main);
    ShowAndPress(MB_OK, QMessageBox::Ok);
    Application->SetMainForm(nullptr);
    ASSERT_TRUE(seen.shown);
    const QPoint centre = seen.where.center();
    EXPECT_LE(std::abs(centre.x() - (1366 + 640)), 1) << centre.x();
    EXPECT_LE(std::abs(centre.y() - 512), 1) << centre.y();
}
