#include "WindowIcon.h"

#include <QImage>
#include <QPixmap>

QIcon WindowIcon(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // A pixmap of a picture with transparency keeps it premultiplied, and the
    // window gets it back as straight ARGB, so that round trip is what every
    // window has always shown: made once here.
    QImage straight = picture.hasAlphaChannel()
                          ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .convertToFormat(QImage::Format_ARGB32)
                          : picture.convertToFormat(QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(std::move(straight), Qt::NoFormatConversion));
}
