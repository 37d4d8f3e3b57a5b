/*
 * Converts single characters between Unicode and Windows-1252, which agree below 0x80 and from
 * 0xA0 to 0xFF, so only the block between goes through a table.
 */
#include "Codepage.h"

namespace {
// 0x80..0x9F; 0 marks the five unassigned bytes.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

unsigned char UnicodeToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // The index is the byte minus 0x80: U+20AC at 0 gives 0x80, U+0178 at 31 gives 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

char32_t Cp1252ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    return b;
}
