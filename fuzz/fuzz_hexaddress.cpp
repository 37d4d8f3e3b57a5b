// The base address field's parser. Besides crashes it checks the rule the
// parser promises: a value exactly when the text is hexadecimal digits alone
// needing at most eight of them after its leading zeros, and that value reads
// back unchanged from its own formatting.
#include "FuzzSupport.h"
#include "HexAddress.h"

#include <QString>
#include <cstdio>

namespace {
bool Accepted(const QString& text)
{
    if (text.isEmpty())
        return false;
    qsizetype significant = 0;
    bool leading = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
        if (leading && u == '0')
            continue;
        leading = false;
        ++significant;
    }
    return significant <= 8;
}

void Check(const QString& text)
{
    const std::optional<uint32_t> v = ParseHexAddress(text);
    if (v.has_value() != Accepted(text)) {
        std::fprintf(stderr, "ParseHexAddress(\"%s\") %s\n", qPrintable(text), v ? "accepted" : "refused");
        std::abort();
    }
    if (v) {
        if (ParseHexAddress(FormatHex(*v)) != v || text.toULongLong(nullptr, 16) != *v) {
            std::fprintf(stderr, "ParseHexAddress(\"%s\") = %X, formatted %s\n", qPrintable(text), *v,
                         qPrintable(FormatHex(*v)));
            std::abort();
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Check(QString::fromUtf8(bytes));
    Check(QString::fromLatin1(bytes));
    // Raw UTF-16, so unpaired surrogates and full-width digits turn up too.
    Check(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
    return 0;
}
