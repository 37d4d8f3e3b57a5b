/*
 * Turns the bytes of an icon file into a QImage: the header is checked first, and only then are
 * the pixels wrapped in place or, when misaligned, copied.
 */
#include "IconPixels.h"

#include <cstring>

namespace IconPixels {

std::optional<QImage> Read(const uchar* data, std::int64_t size)
{
    if (!data || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t header[3];
    // Copied out, because data itself may not be aligned for 32-bit reads.
    std::memcpy(header, data + sizeof kMagic, sizeof header);
    const std::uint32_t width = header[0], height = header[1];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    // The size has to match exactly: a 32 x 32 icon takes 16 + 4096 = 4112 bytes, and one byte
    // more or less is refused.
    const std::int64_t pixelBytes = std::int64_t(width) * height * 4;
    if (size != kHeaderBytes + pixelBytes)
        return std::nullopt;
    const uchar* pixels = data + kHeaderBytes;
    // QImage reads its pixels as 32-bit words.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) != 0) {
        QImage copy(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        if (copy.isNull())
            return std::nullopt;
        for (int y = 0; y < int(height); ++y)
            std::memcpy(copy.scanLine(y), pixels + std::int64_t(y) * width * 4, std::size_t(width) * 4);
        return copy;
    }
    return QImage(pixels, int(width), int(height), int(width) * 4, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace IconPixels
