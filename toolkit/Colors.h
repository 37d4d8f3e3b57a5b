// Colour conversions between the 0x00BBGGRR values the components use and Qt.
#pragma once

#include "Types.h"

#include <QColor>

// Resolves a system colour (top bit set) through the application palette and
// returns a plain 0x00BBGGRR value; plain values pass unchanged.
TColor ColorToRGB(TColor color);

// 0x00BBGGRR to and from the 0xAARRGGBB word of a 32-bit image pixel.
inline uint32_t ColorToPixel(TColor rgb)
{
    auto c = static_cast<uint32_t>(rgb);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline TColor PixelToColor(uint32_t px)
{
    return static_cast<TColor>(((px >> 16) & 0xFFu) | (px & 0xFF00u) | ((px & 0xFFu) << 16));
}

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& c);

// "clBtnFace" and friends, for the stored layout; false for an unknown name.
bool ColorFromName(const QString& name, TColor& color);
