// Outer sizes under a frame. Qt's offscreen platform frames every decorated
// window (a few pixels each side), as a window manager does, so these rules
// show here as they do on a desktop.
#include "Application.h"
#include "Form.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include <QWindow>

class FormFrameTest : public SeamTest {};

// The minimum is given before the first show, when the frame is not known
// yet; once shown, the smallest outer size is still the one given.
TEST_F(FormFrameTest, MinimumSizeStaysAnOuterSizeOnceFramed)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsSizeToolWin);
    form.SetBounds(20, 20, 300, 200);
    form.SetMinSize(194, 122);
    form.ShowWindow();
    ProcessEvents(50);
    ASSERT_GT(form.FrameExtra().Height, 0) << "the platform gave no frame";
    EXPECT_EQ(form.minimumSize() + QSize(form.FrameExtra().Width, form.FrameExtra().Height), QSize(194, 122));
    form.SetBounds(20, 20, 100, 80);  // smaller than allowed
    ProcessEvents(50);
    EXPECT_EQ(form.frameGeometry().size(), QSize(194, 122));
}

// A window first shown maximized was given its restored size before any
// frame was known; restoring it gives its outer size, centred.
TEST_F(FormFrameTest, RestoringAWindowFirstShownMaximizedGivesItsOuterSizeCentred)
{
    TForm form(nullptr);
    form.SetBounds(200, 140, 879, 635);
    form.SetPosition(poScreenCenter);
    form.SetWindowState(wsMaximized);
    form.ShowWindow();
    ProcessEvents(50);
    ASSERT_EQ(form.WindowState(), wsMaximized);
    form.SetWindowState(wsNormal);
    ProcessEvents(200);
    EXPECT_EQ(form.frameGeometry().size(), QSize(879, 635));
    EXPECT_EQ(form.Width(), 879);
    EXPECT_EQ(form.Height(), 635);
    EXPECT_EQ(form.Left(), (1024 - 879) / 2);
    EXPECT_EQ(form.Top(), (768 - 635) / 2);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(form.Left(), form.Top()));
}

// A window sized with a frame guessed thicker than the real one (a maximized
// window's, say) must at no moment ask the window system for a minimum that
// would hold its client area larger than its contents; a window manager
// would keep it larger for good.
TEST_F(FormFrameTest, AMinimumFixedWithAGuessNeverHoldsTheClientAreaLarger)
{
    const TFrameGuesses saved = TForm::KnownFrames();
    TForm::KnownFrames().Learn(TFrameKind::Tool, {5, 42, 5, 5});
    // Its minimum is its outer size right after sizing, as a popup's.
    TForm form(nullptr);
    form.SetBorderStyle(bsSizeToolWin);
    form.SetClientWidth(193);
    form.SetClientHeight(262);
    form.SetMinSize(194, 122, true);
    form.HandleNeeded();
    QSize largest = form.windowHandle()->minimumSize();
    QObject::connect(form.windowHandle(), &QWindow::minimumWidthChanged,
                     [&](int w) { largest.setWidth(std::max(largest.width(), w)); });
    QObject::connect(form.windowHandle(), &QWindow::minimumHeightChanged,
                     [&](int h) { largest.setHeight(std::max(largest.height(), h)); });
    form.ShowWindow();
    ProcessEvents(50);
    TForm::KnownFrames() = saved;
    ASSERT_TRUE(TestAccess::FrameKnown(form));
    ASSERT_NE(form.FrameMargins(), (TFrameMargins{5, 42, 5, 5})) << "the platform's frame must differ from the guess";
    EXPECT_LE(largest.width(), 193);
    EXPECT_LE(largest.height(), 262);
    EXPECT_EQ(form.geometry().size(), QSize(193, 262));
    EXPECT_EQ(form.minimumSize(), QSize(193, 262));
}

// On a desktop of two monitors a window whose place the window system would
// choose, and a centred one, open on the main window's monitor; with one
// monitor the first is left to the window system. Shown again after the main
// window went to the other monitor, both follow it; a window the user moved
// on the main window's monitor stays where it was left unless it is centred.
TEST_F(FormFrameTest, SecondaryWindowsOpenOnTheMainWindowsMonitor)
{
    const TMonitor primary{Bounds(0, 0, 1366, 768), Bounds(0, 0, 1366, 740), true};
    const TMonitor right{Bounds(1366, 0, 1280, 1024), Bounds(1366, 0, 1280, 1000), false};
    Seam().monitors = {primary, right};
    TForm main(nullptr);
    Application->SetMainForm(&main);
    auto centred = [](const TForm& f, const TRect& area) {
        return Bounds(area.Left + (area.Width() - f.Width()) / 2, area.Top + (area.Height() - f.Height()) / 2,
                      f.Width(), f.Height());
    };
    for (const Tk::TPosition position : {poDefaultPosOnly, poScreenCenter}) {
        const bool chosen = position == poDefaultPosOnly;
        main.SetBounds(1400, 50, 1000, 800);
        TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        form.SetPosition(position);
        form.ShowWindow();
        ProcessEvents(20);
        EXPECT_EQ(form.BoundsRect(), centred(form, chosen ? right.WorkArea : right.Bounds)) << position;

        form.Hide();
        main.SetBounds(50, 50, 1000, 600);
        form.ShowWindow();
        ProcessEvents(20);
        EXPECT_EQ(form.BoundsRect(), centred(form, chosen ? primary.WorkArea : primary.Bounds)) << position;

        form.Hide();
        form.SetBounds(10, 20, 300, 200);
        form.ShowWindow();
        ProcessEvents(20);
        EXPECT_EQ(form.BoundsRect(), chosen ? Bounds(10, 20, 300, 200) : centred(form, primary.Bounds)) << position;
    }
    Application->SetMainForm(nullptr);
}

// Some window managers put a withdrawn window's own area where its frame
// stood, and say so while the window is hidden. Shown again, the window asks
// for the very rectangle it left, four times over.
TEST_F(FormFrameTest, AWindowShownAgainComesBackToTheRectangleItLeft)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsSizeToolWin);
    form.SetClientWidth(193);
    form.SetClientHeight(262);
    form.SetBounds(300, 200, form.Width(), form.Height());
    form.ShowWindow();
    ASSERT_TRUE(WaitUntil([&] { return TestAccess::FrameKnown(form); }));
    const QRect own = form.geometry();
    const QRect outer = form.frameGeometry();
    ASSERT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), QSize(193, 262));
    for (int showing = 2; showing <= 4; ++showing) {
        form.Close();
        ASSERT_FALSE(form.isVisible());
        const TFrameMargins frame = form.FrameMargins();
        // The window manager withdrawing it.
        form.QWidget::setGeometry(QRect(QPoint(own.x() - frame.Left, own.y() - frame.Top), own.size()));
        ASSERT_NE(form.geometry(), own);
        form.ShowWindow();
        EXPECT_TRUE(WaitUntil([&] { return form.geometry() == own; })) << "showing " << showing;
        EXPECT_EQ(form.frameGeometry(), outer) << "showing " << showing;
        EXPECT_EQ(form.BoundsRect(), Bounds(outer.x(), outer.y(), outer.width(), outer.height()));
    }
}

// A window sized by its client area (the help window) whose frame guess
// changes between its building and its showing (the main window's frame was
// told meanwhile), then centred as it is shown: its client area stays the
// size given, whatever frame it is told.
TEST_F(FormFrameTest, AClientSizeStaysOneWhenTheGuessChangesBeforeTheShowing)
{
    const TFrameGuesses saved = TForm::KnownFrames();
    TForm::KnownFrames() = TFrameGuesses{};
    TForm form(nullptr);
    form.SetPosition(poScreenCenter);
    form.SetClientWidth(488);
    form.SetClientHeight(221);
    TForm::KnownFrames().Learn(TFrameKind::Maximized, {0, 30, 0, 0});
    form.ShowWindow();
    const bool framed = WaitUntil([&] { return TestAccess::FrameKnown(form); });
    TForm::KnownFrames() = saved;
    ASSERT_TRUE(framed);
    EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), QSize(488, 221));
    EXPECT_EQ(form.geometry().size(), QSize(488, 221));
}
