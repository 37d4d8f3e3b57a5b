// icon_pixels ICON.png OUTPUT: writes the icon's pixels in the form the
// program hands the window system (toolkit/IconPixels.h), at build time.
#include "IconPixels.h"

#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

// Decodes the PNG, checks its size, then writes the magic, a three-word header and the pixel rows,
// top row first. Exits with 2 for wrong usage and 1 for a failed read or write.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.png OUTPUT\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    // A failed read gives a null image, which stays null through the conversion, so the one check
    // below covers it.
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() > IconPixels::kMaxSide || image.height() > IconPixels::kMaxSide) {
        std::fprintf(stderr, "icon_pixels: %s: %s\n", argv[1],
                     image.isNull() ? qPrintable(reader.errorString()) : "larger than an icon");
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    // Words and pixels go out in the byte order of the machine running this tool. A 16x16 icon
    // gives 12 header bytes and 1024 pixel bytes after the magic.
    const std::uint32_t header[3] = {std::uint32_t(image.width()), std::uint32_t(image.height()), 0};
    bool ok = std::fwrite(IconPixels::kMagic, sizeof IconPixels::kMagic, 1, out) == 1 &&
              std::fwrite(header, sizeof header, 1, out) == 1;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = std::fwrite(image.constScanLine(y), std::size_t(image.width()) * 4, 1, out) == 1;
    // fclose comes first so that it runs even after a failed write; it also reports errors from
    // flushing buffered data.
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        // Leaves no partial output for a later build step to pick up.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
