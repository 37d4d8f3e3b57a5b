// Outer sizes under a frame. Qt's offscreen platform frames every decorated
// window (a few pixels each side), as a window manager does, so these rules
// show here as they do on a desktop.
#include "Form.h"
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
