// The group menus the circles build in the main menu: one per kind of circle
// ("&Settings", "&Calibration", "&Options", in that order before "&Help"),
// each listing its circles by title. The same lists are the guided sequence
// that the popups' Previous and Next buttons walk.
#pragma once

#include "SetupTypes.h"
#include "Types.h"

class TMainMenu;
class TMenuItem;

// Adds the entry of a circle of this kind titled title to its group menu,
// creating the group when the menu has none, unless the first group of that
// caption lists the title already. An empty title creates the group only.
// The new items are owned and named by the menu's owner: the group by its
// kind, the entry by identName, each with the smallest free number appended.
void AddCircleEntry(TMainMenu* menu, Setup::THighlightType type, const String& title, const String& identName,
                    const TNotifyEvent& onClick);

// The entry titled title in a group menu of this kind: the first such entry
// of the first group of that caption that has one; none without a menu.
TMenuItem* CircleEntry(const TMainMenu* menu, Setup::THighlightType type, const String& title);

// The entry direction (-1 or +1) steps from entry within its group, wrapping
// around at both ends.
TMenuItem* StepEntry(const TMenuItem* entry, int direction);
