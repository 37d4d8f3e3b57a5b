// The window icon: kept in the form the window manager is sent, with the
// pixels a plain pixmap icon of the same picture has always given it.
#include "WindowIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {
// What windows got from a plain QIcon(QPixmap): the pixmap's pixels as
// straight ARGB.
QImage SentBefore(const QImage& picture)
{
    return QPixmap::fromImage(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Picture(bool translucent)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgba(17 * x, 255 - 13 * y, 7 * (x + y), translucent ? 16 * x + y : 255));
    return image;
}
}  // namespace

TEST(WindowIconTest, KeepsTheSentFormAndPixels)
{
    for (bool translucent : {true, false}) {
        SCOPED_TRACE(translucent ? "translucent picture" : "opaque picture");
        const QImage picture = Picture(translucent);
        const QIcon icon = WindowIcon(picture);
        ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        const QImage kept = icon.pixmap(QSize(16, 16)).toImage();
        // Already what a window is sent: nothing to convert per window.
        EXPECT_EQ(kept.format(), QImage::Format_ARGB32);
        const QImage before = SentBefore(picture);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(kept.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
}

TEST(WindowIconTest, NoPictureNoIcon) { EXPECT_TRUE(WindowIcon(QImage()).isNull()); }
