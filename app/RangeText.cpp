#include "RangeText.h"

QString RangeText(bool bipolar, int span)
{
    // U+00B1 PLUS-MINUS SIGN, written as a code so the source's encoding never matters.
    const QString prefix = bipolar ? QString(QChar(0x00B1)) : QStringLiteral("0-");
    return prefix + QString::number(span) + QLatin1Char('V');
}
