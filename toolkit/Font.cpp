#include "Font.h"

#include "Colors.h"

#include <QFontDatabase>
#include <QHash>

QString InstalledFace(const QString& name)
{
    // Keyed by the substitutes too, so a list changed later is honoured.
    const QStringList substitutes = QFont::substitutes(name);
    const QString key = name + QLatin1Char('\n') + substitutes.join(QLatin1Char('\n'));
    static QHash<QString, QString> faces;  // the GUI thread's alone, as every font
    if (auto it = faces.constFind(key); it != faces.cend())
        return *it;
    const QStringList installed = QFontDatabase::families();
    QString face = name;
    if (!installed.contains(name, Qt::CaseInsensitive))
        for (const QString& substitute : substitutes)
            if (installed.contains(substitute, Qt::CaseInsensitive)) {
                face = substitute;
                break;
            }
    faces.insert(key, face);
    return face;
}

QFont TFont::ToQFont() const
{
    // Asked for a face it does not have, Qt first has fontconfig sort every
    // installed font for a fallback, once per face and style, and only then
    // turns to the substitutes: the dearest step of the first paint's fonts.
    // Naming the installed face it would settle on gives the same font
    // without the search.
    QFont f(InstalledFace(Name));
    f.setPixelSize(std::max(1, Height < 0 ? -Height : Height));
    f.setBold(Bold);
    f.setItalic(Italic);
    // The layouts were drawn with a narrow bitmap face; the scalable faces
    // that stand in for it run some 5 % wider, enough to push the longest
    // texts out of their boxes. Narrow them to the original's measure.
    if (Name == QLatin1String("MS Sans Serif"))
        f.setStretch(94);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QVariantMap TFont::ToMap() const
{
    QVariantMap m;
    m[QStringLiteral("Name")] = Name;
    m[QStringLiteral("Height")] = Height;
    QStringList style;
    if (Bold)
        style << QStringLiteral("fsBold");
    if (Italic)
        style << QStringLiteral("fsItalic");
    m[QStringLiteral("Style")] = style;
    m[QStringLiteral("Color")] = Color;
    return m;
}

TFont TFont::FromMap(const QVariantMap& map, const TFont& base)
{
    TFont f = base;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("Name")) {
            f.Name = it.value().toString();
        } else if (key == QLatin1String("Height")) {
            f.Height = it.value().toInt();
        } else if (key == QLatin1String("Size")) {
            f.SetSize(it.value().toInt());
        } else if (key == QLatin1String("Style")) {
            f.Bold = f.Italic = false;
            for (const QString& s : it.value().toStringList()) {
                if (s == QLatin1String("fsBold"))
                    f.Bold = true;
                else if (s == QLatin1String("fsItalic"))
                    f.Italic = true;
                else
                    throw Exception(QStringLiteral("unknown font style %1").arg(s));
            }
        } else if (key == QLatin1String("Color")) {
            TColor c = 0;
            if (it.value().typeId() == QMetaType::QString) {
                if (!ColorFromName(it.value().toString(), c))
                    throw Exception(QStringLiteral("unknown colour %1").arg(it.value().toString()));
            } else {
                c = static_cast<TColor>(it.value().toLongLong());
            }
            f.Color = c;
        } else {
            throw Exception(QStringLiteral("unknown font key %1").arg(key));
        }
    }
    return f;
}
