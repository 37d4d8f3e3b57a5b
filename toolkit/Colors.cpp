/*
 * Converts the components' colour values to Qt's and back, and finds stored colour names in a
 * table. System colours are looked up in the palette at each call rather than cached, so a changed
 * palette shows in the next conversion.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
struct NamedColor {
    const char* name;
    TColor value;
};
const NamedColor kNamed[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnText", clBtnText},
    {"clHighlight", clHighlight},
};

QColor SystemColor(uint32_t index)
{
    QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 5: return pal.color(QPalette::Base);
    case 8: return pal.color(QPalette::Text);
    case 13: return pal.color(QPalette::Highlight);
    case 15: return pal.color(QPalette::Button);
    case 18: return pal.color(QPalette::ButtonText);
    // An index with no case of its own gets the window background.
    default: return pal.color(QPalette::Window);
    }
}
}  // namespace

TColor ColorToRGB(TColor color)
{
    auto c = static_cast<uint32_t>(color);
    if (c & 0x80000000u)
        return FromQColor(SystemColor(c & 0xFFu));
    return static_cast<TColor>(c & 0x00FFFFFFu);
}

QColor ToQColor(TColor color)
{
    TColor rgb = ColorToRGB(color);
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// The match is case-sensitive, and color keeps its old value when no name fits.
bool ColorFromName(const QString& name, TColor& color)
{
    for (const auto& n : kNamed)
        if (name == QLatin1String(n.name)) {
            color = n.value;
            return true;
        }
    return false;
}
