// Fonts as the layout states them: a face name, a height in pixels (negative:
// character height, as the platform stores it) or a size in points, a style.
#pragma once

#include "Types.h"

#include <QFont>
#include <QVariantMap>

struct TFont {
    String Name = QStringLiteral("MS Sans Serif");
    int Height = -11;  // pixels at 96 dpi; a point size converts to -(pt * 96 / 72)
    bool Bold = false;
    bool Italic = false;
    TColor Color = clWindowText;

    int Size() const { return (-Height * 72 + 48) / 96; }
    void SetSize(int points) { Change(Height, -((points * 96 + 36) / 72)); }

    QFont ToQFont() const;
    QVariantMap ToMap() const;
    // Keys: Name, Height, Size, Style (array of "fsBold", "fsItalic"), Color.
    static TFont FromMap(const QVariantMap& map, const TFont& base);
    bool operator==(const TFont&) const = default;
};

// The face a name stands for here: the name itself when that family is
// installed, else its first installed substitute (QFont::substitutes), else
// the name unchanged.
QString InstalledFace(const QString& name);
