// The pure text rules behind the card settings: reading and writing a base
// address in hex, and writing an output range.
#include "HexAddress.h"
#include "RangeText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ParseCase {
    const char16_t* text;
    std::optional<uint32_t> value;
};

TEST(HexAddressTest, ParsesPlainHexDigitsOnly)
{
    const ParseCase cases[] = {
        {u"300", 0x300},
        {u"3e0", 0x3E0},
        {u"3E0", 0x3E0},
        {u"aBcD", 0xABCD},
        {u"0", 0},
        {u"000", 0},
        {u"0300", 0x300},
        // Leading zeros never count against the eight digits.
        {u"000000300", 0x300},
        {u"0000000000000000FFFFFFFF", 0xFFFFFFFF},
        {u"FFFFFFFF", 0xFFFFFFFF},
        {u"80000000", 0x80000000},
        {u"123456789", std::nullopt},
        {u"100000000", std::nullopt},
        {u"", std::nullopt},
        {u" 300", std::nullopt},
        {u"300 ", std::nullopt},
        {u"30 0", std::nullopt},
        {u"-300", std::nullopt},
        {u"+300", std::nullopt},
        {u"0x300", std::nullopt},
        {u"$300", std::nullopt},
        {u"300h", std::nullopt},
        {u"G", std::nullopt},
        {u"3\t0", std::nullopt},
        // Digits of other scripts are digits to Unicode, never to the card.
        {u"\uFF13\uFF10\uFF10", std::nullopt},  // full-width 300
        {u"\u0663\u0660\u0660", std::nullopt},  // Arabic-Indic 300
        {u"3\u0660", std::nullopt},
        {u"\u0968", std::nullopt},  // Devanagari 2
        {u"\uFF21", std::nullopt},  // full-width A
        {u"3\u00B2", std::nullopt},  // superscript two
        {u"\U0001D7D1", std::nullopt},  // mathematical bold 3, a surrogate pair
    };
    for (const ParseCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ParseHexAddress(text), c.value) << text.toStdString();
    }
    // An embedded NUL, which a C string literal cannot carry.
    EXPECT_EQ(ParseHexAddress(QString(QStringLiteral("30")) + QChar(0) + QLatin1Char('0')), std::nullopt);
}

TEST(HexAddressTest, FormatsUpperCaseWithoutLeadingZeros)
{
    EXPECT_EQ(FormatHex(0), QStringLiteral("0"));
    EXPECT_EQ(FormatHex(0x20), QStringLiteral("20"));
    EXPECT_EQ(FormatHex(0x300), QStringLiteral("300"));
    EXPECT_EQ(FormatHex(0x3E0), QStringLiteral("3E0"));
    EXPECT_EQ(FormatHex(0xFFFFFFFF), QStringLiteral("FFFFFFFF"));
    for (uint32_t v : {0u, 0x1u, 0xABCDu, 0x3E0u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(ParseHexAddress(FormatHex(v)), v);
}

TEST(RangeTextTest, WritesPrefixSpanAndUnit)
{
    EXPECT_EQ(RangeText(false, 5), QStringLiteral("0-5V"));
    EXPECT_EQ(RangeText(false, 10), QStringLiteral("0-10V"));
    EXPECT_EQ(RangeText(true, 5), QString::fromUtf16(u"\u00B15V"));
    EXPECT_EQ(RangeText(true, 10), QString::fromUtf16(u"\u00B110V"));
}

}  // namespace
