// The photograph panel: centring on the parent's outer size with the origin
// recorded once, the picture rectangle, opacity and the equal-value rule.
#include "BoardImage.h"
#include "BoardHighlight.h"
#include "Form.h"
#include "TestAccess.h"
#include "TestSupport.h"

namespace {
struct Board {
    TForm form{nullptr};
    TBoardImage* image = new TBoardImage(&form);
    Board(int formWidth, int formHeight)
    {
        form.SetBounds(0, 0, formWidth, formHeight);
        image->SetParent(&form);
        image->SetAutoSize(false);
        image->SetStretch(true);
        image->SetBounds(195, 53, 400, 400);
        image->SetPictureSource(QStringLiteral(":/assets/board.jpg"));
    }
};
}  // namespace

class BoardImageTest : public SeamTest {};

TEST_F(BoardImageTest, CentresOnTheParentsOuterSizeAndKeepsItsOrigin)
{
    Board b(879, 635);
    b.form.ShowWindow();
    ProcessEvents(50);
    EXPECT_EQ(b.image->Left(), 239);
    EXPECT_EQ(b.image->Top(), 117);
    EXPECT_EQ(b.image->OriginLeft(), 195);
    EXPECT_EQ(b.image->OriginTop(), 53);
    // It follows the window; the origin never changes again.
    b.form.SetBounds(0, 0, 300, 200);
    ProcessEvents(20);
    EXPECT_EQ(b.image->Left(), -50);  // smaller than the panel: negative
    EXPECT_EQ(b.image->Top(), -100);
    EXPECT_EQ(b.image->OriginLeft(), 195);
}

TEST_F(BoardImageTest, DrawsThePhotographPixelForPixelAndIsOpaque)
{
    Board b(879, 635);
    b.form.ShowWindow();
    ProcessEvents(50);
    EXPECT_TRUE(b.image->testAttribute(Qt::WA_OpaquePaintEvent));
    QImage shown = b.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& photo = b.image->Picture().Graphic()->Image();
    ASSERT_EQ(shown.size(), photo.size());
    int differ = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            differ += shown.pixel(x, y) != photo.pixel(x, y);
    // Circles sit on top of the photograph; this board has none.
    EXPECT_EQ(differ, 0);
}

TEST_F(BoardImageTest, PictureRectFollowsStretchAndCenter)
{
    TBoardImage image(nullptr);
    image.SetAutoSize(false);
    image.SetPictureSource(QStringLiteral(":/assets/board.jpg"));
    image.SetBounds(0, 0, 500, 420);
    EXPECT_EQ(image.PictureRect(), (TRect{0, 0, 400, 400}));
    image.SetCenter(true);
    EXPECT_EQ(image.PictureRect(), (TRect{50, 10, 450, 410}));
    EXPECT_FALSE(
        image.testAttribute(Qt::WA_OpaquePaintEvent));  // the photograph leaves part of the panel to its background
    image.SetStretch(true);
    EXPECT_EQ(image.PictureRect(), (TRect{0, 0, 500, 420}));
    EXPECT_TRUE(image.testAttribute(Qt::WA_OpaquePaintEvent));  // stretched, it covers the whole panel
}

TEST_F(BoardImageTest, EmptyPictureAndAutoSize)
{
    TBoardImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_DOUBLE_EQ(image.AspectRatio(), 1.0);
    image.RefreshPicture();
    EXPECT_DOUBLE_EQ(image.AspectRatio(), 1.0);
    EXPECT_FALSE(image.testAttribute(Qt::WA_OpaquePaintEvent));
    image.SetPictureSource(QStringLiteral(":/assets/board.jpg"));  // AutoSize is on by default
    EXPECT_EQ(image.Width(), 400);
    EXPECT_EQ(image.Height(), 400);
}

TEST_F(BoardImageTest, WritingTheCurrentValueRequestsNoRepaint)
{
    TBoardImage image(nullptr);
    TPaintCounter paints(&image);
    image.SetStretch(false);
    image.SetCenter(false);
    image.SetScale(true);
    image.SetTransparent(false);
    EXPECT_EQ(paints(), 0);
    image.SetStretch(true);
    EXPECT_GT(paints(), 0);
}

TEST_F(BoardImageTest, MessageStartsTheSequenceAtFirst)
{
    Board b(879, 635);
    auto* first = new TBoardHighlight(&b.form);
    first->SetParent(b.image);
    first->SetCreatePopup(false);
    int clicks = 0;
    first->OnClick = [&](TObject*) { ++clicks; };
    b.image->Perform(WM_STARTSEQUENCE, 0, 0);  // no First yet: nothing
    EXPECT_FALSE(first->Hot());
    b.image->SetFirst(first);
    b.image->Perform(WM_STARTSEQUENCE, 0, 0);
    EXPECT_TRUE(first->Hot());  // without a popup it only lights
    EXPECT_EQ(clicks, 1);
}
