// What Qt 6.4's bridge to the screen reader bus tells wrongly or not at all,
// told rightly on the bridge's own connection. The bridge sends a change of
// name or description with the object itself where readers expect the new
// text, so a reader has nothing to speak; it drops a list's new active item.
// Signals sent here go out on the very connection the bridge answers
// readers on, in order with its own, from the objects' own paths, so a
// reader cannot tell them from the bridge's.
#pragma once

#include <QString>

class QAccessibleInterface;

namespace ReaderBus {

// The bridge's connection to the accessibility bus is up: what is sent here
// reaches readers.
bool Connected();

// The object's path on the bus, as the bridge names it.
QString PathOf(QAccessibleInterface* iface);

// Tells readers that a property of iface ("accessible-name",
// "accessible-description") is now text. False when nothing was sent.
bool TellPropertyChange(QAccessibleInterface* iface, const QString& property, const QString& text);

// Tells readers that child, the index-th child of iface, is now its active
// descendant (the chosen item of a list). False when nothing was sent.
bool TellActiveDescendant(QAccessibleInterface* iface, int index, QAccessibleInterface* child);

}  // namespace ReaderBus
