// What screen readers see of the toolkit's controls. Each control kind answers
// for itself through TControl's access hooks (AccessRole, AccessDescription,
// AccessChecked, AccessPress); this unit turns the answers into the
// accessible interfaces Qt hands to the platform's screen reader bus, and
// keeps the toolkit's own plumbing out of the reader's way:
// - a control that wraps a Qt widget (the line edit inside an edit, the push
//   button inside a button) is one object to the reader: the control, with
//   the wrapped widget's role, text and actions, and the wrapped widget's
//   notifications reported as the control's;
// - a plain container without a name of its own (a form's client area, a
//   panel that only groups controls) adds no level: its controls are read as
//   the controls of the nearest named container or window;
// - a container lists its visible controls in reading order, top to bottom
//   and left to right, whatever order they were created or raised in.
#pragma once

#include "Types.h"

#include <QAccessible>
#include <QList>
#include <QPoint>

class QObject;
class QWidget;

namespace Accessibility {

// Installs the interfaces and the notification filter; the application
// object runs it once, before the first control exists.
void Install();

// The object a reader sees for w: w itself, the control that wraps it, the
// window or container that stands for it, or null when the reader never sees
// it (a scroll bar inside a wrapped text area).
QObject* FaceOf(QWidget* w);

// The objects a reader sees inside container w, in reading order.
QList<QWidget*> ReadableChildren(QWidget* w);

// A piece of text, from start up to end (exclusive).
struct TTextSpan {
    int start = 0;
    int end = 0;
    bool operator==(const TTextSpan&) const = default;
};
// The piece of text of the given kind (character, word, sentence, line or
// paragraph) that holds offset (which 0), or the one before (-1) or after
// (1) it. The end of the text, and an offset of -1, belong to the last
// piece; an empty span at the start or the end when there is none. Words and
// the stretches between them are pieces each; a single-line text is one line.
TTextSpan TextAround(const String& text, int offset, QAccessible::TextBoundaryType type, int which);

// Indices of the given top-left corners in reading order: top to bottom,
// then left to right; equal corners keep their order.
QList<int> ReadingOrder(const QList<QPoint>& corners);

}  // namespace Accessibility
