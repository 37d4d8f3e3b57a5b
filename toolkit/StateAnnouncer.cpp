/*
 * Compares a control's state with the one last noted and turns the difference into Qt
 * accessibility events; Tell expects the change that Note returned.
 */
#include "StateAnnouncer.h"

#include <QAccessible>

TStateAnnouncer::TChange TStateAnnouncer::Note(bool checked, const String& description)
{
    TChange change{checked != checked_, description != description_};
    checked_ = checked;
    description_ = description;
    return change;
}

void TStateAnnouncer::Tell(QObject* object, TChange change, bool toggleButton, bool stateInName)
{
    if (change.checked) {
        QAccessible::State changed;
        // Bits set in a state-change event name what changed, not the new value, so checked is set
        // on unchecking too.
        changed.checked = true;
        changed.pressed = toggleButton;
        QAccessibleStateChangeEvent e(object, changed);
        QAccessible::updateAccessibility(&e);
    }
    if (change.description) {
        QAccessibleEvent e(object, stateInName ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&e);
    }
}
