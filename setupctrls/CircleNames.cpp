/*
 * Turns a circle's title into a caption without ampersands, and into an identifier of ASCII
 * letters, digits and underscores.
 */
#include "CircleNames.h"

#include <algorithm>

namespace {
bool IsIdentStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}
bool IsIdentChar(QChar c) { return IsIdentStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }
}  // namespace

String StripAmpersands(const String& text)
{
    String out = text;
    out.remove(QLatin1Char('&'));
    return out;
}

String MakeIdentName(const String& text)
{
    if (text.isEmpty())
        return text;
    bool valid = IsIdentStart(text[0]) && std::all_of(text.begin() + 1, text.end(), IsIdentChar);
    if (valid)
        return text;
    String s = text;
    // Leading characters that cannot start an identifier go first, then the invalid ones further
    // in: "2nd Step" becomes "ndStep". A title with no ASCII letter or underscore ends up empty.
    while (!s.isEmpty() && !IsIdentStart(s[0]))
        s.remove(0, 1);
    String out;
    for (int i = 0; i < s.size(); ++i)
        if (i == 0 || IsIdentChar(s[i]))
            out += s[i];
    return out;
}
