#include "HexAddress.h"

namespace {
// Only the ASCII digits and letters count: QChar::isDigit and friends would
// let full-width and other scripts' digits through, which the address field
// must refuse.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
}  // namespace

std::optional<uint32_t> ParseHexAddress(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (QChar c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        // Leading zeros never count against the eight digits.
        if (significant == 0 && d == 0)
            continue;
        if (++significant > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return value;
}

QString FormatHex(uint32_t value) { return QString::number(value, 16).toUpper(); }
