#pragma once
// The window icon's pixels in the form the window system is handed them,
// made from the icon's PNG when the program is built: start-up then reads
// them straight from the executable instead of decompressing a picture.
//
// Layout: the four bytes "ARGB", then width, height and a zero word (each a
// 32-bit unsigned in the machine's byte order), then width x height pixels,
// row by row, as 32-bit premultiplied ARGB in the machine's byte order. The
// 16-byte header keeps the pixels as aligned as the data it starts.
#include <QImage>

#include <cstdint>
#include <optional>

namespace IconPixels {
inline constexpr char kMagic[4] = {'A', 'R', 'G', 'B'};
inline constexpr int kHeaderBytes = 16;
// Icons are small; anything larger is not an icon file.
inline constexpr int kMaxSide = 1024;

// The image the bytes hold, or nullopt when they are not an icon pixel file
// (too short, another magic, a side of 0 or over kMaxSide, or a size that
// does not match the sides). The image refers to the bytes, which must
// outlive it, when they are aligned for 32-bit pixels; otherwise it is a copy.
std::optional<QImage> Read(const uchar* data, std::int64_t size);
}  // namespace IconPixels
