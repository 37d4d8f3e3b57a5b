// Enumerations shared by the card's components, named for the stored layout.
#pragma once

#include <QObject>

namespace Setup {
Q_NAMESPACE

// How a jumper drawing is turned: the drawing's top edge faces this way.
enum TOrientationType { otUp, otDown, otLeft, otRight };
Q_ENUM_NS(TOrientationType)

// Where the shunt of a three-pin jumper sits.
enum TJumperState { jsOpen, jsLeft, jsRight };
Q_ENUM_NS(TJumperState)

// The kind of a highlight circle; its ordinal tags the circle's popup.
enum THighlightType { htOptions, htSettings, htCalibration };
Q_ENUM_NS(THighlightType)
}  // namespace Setup

// The card's code names these types and values unqualified, as the stored
// layout does ("otLeft", "htSettings").
using Setup::TOrientationType, Setup::TJumperState, Setup::THighlightType;
using enum Setup::TOrientationType;
using enum Setup::TJumperState;
using enum Setup::THighlightType;

inline bool IsVertical(TOrientationType o) { return o == otLeft || o == otRight; }
