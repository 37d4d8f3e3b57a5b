// Basic vocabulary shared by every layer: colours, geometry, enumerations and
// event signatures. Enumerations live in a Q_NAMESPACE so the stored-layout
// reader can convert their names ("akLeft", "taCenter") through Qt's meta-object.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>

using String = QString;

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
using TColor = int32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and bottom are exclusive, as every box handed to the canvas is.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    bool operator==(const TRect&) const = default;
};

struct TSize {
    int Width = 0, Height = 0;
    bool operator==(const TSize&) const = default;
};

inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// One monitor of the desktop: its rectangle in screen coordinates and the part
// of it that panels and docks leave to windows.
struct TMonitor {
    TRect Bounds;
    TRect WorkArea;
    bool Primary = false;
    bool operator==(const TMonitor&) const = default;
};
// What a control is to a screen reader. Default: what its kind is anyway (a
// wrapped Qt widget's own role, a window, a plain container, a picture).
enum class TAccessRole { Default, Picture, StaticText, PushButton, ToggleButton, CheckBox, Window, Dialog };

class TObject {
public:
    virtual ~TObject() = default;
};

namespace Tk {
Q_NAMESPACE

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

enum TFormBorderStyle { bsNoBorder, bsSizeable, bsDialog, bsSizeToolWin, bsToolWindow };
Q_ENUM_NS(TFormBorderStyle)

enum TFormStyle { fsNormal, fsStayOnTop };
Q_ENUM_NS(TFormStyle)

// poDefaultPosOnly: the window system chooses where a window first appears.
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter, poDefaultPosOnly };
Q_ENUM_NS(TPosition)

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)

enum TComboBoxStyle { csDropDown, csDropDownList };
Q_ENUM_NS(TComboBoxStyle)

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)
}  // namespace Tk

Q_DECLARE_OPERATORS_FOR_FLAGS(Tk::TAnchors)

// Every layer names these types and values unqualified, as the stored layout
// does ("akLeft", "taCenter").
using Tk::TAlign, Tk::TAnchorKind, Tk::TAnchors, Tk::TAlignment, Tk::TTextLayout, Tk::TBevelCut, Tk::TBorderStyle,
    Tk::TFormBorderStyle, Tk::TFormStyle, Tk::TPosition, Tk::TWindowState, Tk::TComboBoxStyle, Tk::TScrollStyle,
    Tk::TCloseAction;
using enum Tk::TAlign;
using enum Tk::TAnchorKind;
using enum Tk::TAlignment;
using enum Tk::TTextLayout;
using enum Tk::TBevelCut;
using enum Tk::TBorderStyle;
using enum Tk::TFormBorderStyle;
using enum Tk::TFormStyle;
using enum Tk::TPosition;
using enum Tk::TWindowState;
using enum Tk::TComboBoxStyle;
using enum Tk::TScrollStyle;
using enum Tk::TCloseAction;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// The first step of every setter: stores value unless the field holds it
// already, and says whether it did. What the property sets off follows only a
// real change, so writing a property's current value requests no repaint and
// recomputes nothing:
//
//     if (!Change(visible_, v))
//         return;
//     ...what follows a change...
//
// A setter that only stores is `Change(field_, v);` alone. A setter that must
// act whatever the value says why in a comment beginning "Unconditional:"
// (tests/style/check_setters.py holds the published properties to this).
template <typename T, typename U>
bool Change(T& field, const U& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// The error every layer raises; the application's standard error report shows
// its text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
