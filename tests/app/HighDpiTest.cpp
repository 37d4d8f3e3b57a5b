// On a scaled screen the photograph, the circles and the jumpers keep their
// logical geometry and stay crisp: every device pixel shows the colour of a
// logical pixel it covers, never a blend of neighbours. At scale 2 that means
// each logical pixel becomes a uniform 2x2 block.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "JumperBase.h"
#include "PopupForm.h"
#include "TestSupport.h"
#include "template.h"

#include <QImage>
#include <cmath>

namespace {
QImage Render(QWidget* w, qreal scale)
{
    QImage image(static_cast<int>(std::ceil(w->width() * scale)), static_cast<int>(std::ceil(w->height() * scale)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    w->render(&image);
    return image;
}

// Counts the device pixels whose colour is none of the logical pixels they
// cover, and describes the first of them.
int BlurredPixels(const QImage& logical, const QImage& device, qreal scale, QString* first)
{
    int bad = 0;
    for (int Y = 0; Y < device.height(); ++Y)
        for (int X = 0; X < device.width(); ++X) {
            const int x0 = static_cast<int>(std::floor(X / scale)), y0 = static_cast<int>(std::floor(Y / scale));
            const int x1 = std::min(logical.width() - 1, static_cast<int>(std::ceil((X + 1) / scale)) - 1);
            const int y1 = std::min(logical.height() - 1, static_cast<int>(std::ceil((Y + 1) / scale)) - 1);
            const QRgb seen = device.pixel(X, Y);
            bool found = false;
            for (int y = y0; y <= y1 && !found; ++y)
                for (int x = x0; x <= x1 && !found; ++x)
                    found = logical.pixel(x, y) == seen;
            if (!found && bad++ == 0)
                *first =
                    QStringLiteral("device (%1,%2) = #%3").arg(X).arg(Y).arg(seen & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    return bad;
}

void ExpectCrispAt(const QImage& logical, const QImage& device, qreal scale, const char* what)
{
    ASSERT_EQ(device.size(), QSize(static_cast<int>(std::ceil(logical.width() * scale)),
                                   static_cast<int>(std::ceil(logical.height() * scale))))
        << what << " at " << scale;
    QString first;
    EXPECT_EQ(BlurredPixels(logical, device, scale, &first), 0)
        << what << " at " << scale << ": " << first.toStdString();
}

// Paints w at scales 1.5 and 2 and, when the screen itself is scaled (the
// suite also runs under QT_SCALE_FACTOR), takes what the window shows.
void ExpectCrisp(QWidget* w, const char* what)
{
    const QImage logical = Render(w, 1.0);
    for (qreal scale : {1.5, 2.0})
        ExpectCrispAt(logical, Render(w, scale), scale, what);
    if (const qreal screen = w->devicePixelRatioF(); screen != 1.0)
        ExpectCrispAt(logical, w->grab().toImage(), screen, what);
}
}  // namespace

class HighDpiTest : public SeamTest {};

TEST_F(HighDpiTest, PhotographCirclesAndJumpersStayCrisp)
{
    Seam().screen = {1280, 1024};
    TMainForm form(nullptr);
    form.ShowWindow();
    // The first paint prepares the circles, the last of them last.
    ASSERT_TRUE(WaitUntil([&] { return form.Field<TBoardHighlight>("PowerSelHighlight")->BoardMenu(); }));
    // One circle lit, its linked DAC circles with it, one in the medium look.
    auto* range = form.Field<TBoardHighlight>("Range1Highlight");
    range->Perform(CM_MOUSEENTER, 0, 0);
    ProcessEvents(10);
    ExpectCrisp(form.BoardImage1, "board");

    // Two-pin and three-pin jumpers in every orientation the popups use.
    int jumpers = 0;
    for (const char* name : {"BaseHighlight", "IRQBoardHighlight", "Range1Highlight", "PowerSelHighlight"}) {
        auto* circle = form.Field<TBoardHighlight>(name);
        circle->Perform(CM_MOUSEENTER, 0, 0);
        ProcessEvents(10);
        for (TJumperBase* j : circle->Popup()->findChildren<TJumperBase*>()) {
            ExpectCrisp(j, qPrintable(j->Name()));
            ++jumpers;
        }
    }
    EXPECT_GE(jumpers, 10);
}
