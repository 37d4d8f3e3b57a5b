// The names a circle derives from its title.
#pragma once

#include "Types.h"

// Title without any ampersand: the popup's caption.
String StripAmpersands(const String& text);
// Title reduced to an identifier: the prefix of the menu entry's name.
String MakeIdentName(const String& text);
