/*
 * Input reaches the filter on the application object before its receiver; a key press sets one
 * shared flag, pointer input clears it, and other events leave it.
 */
#include "InputKind.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
bool lastWasKeyboard = false;

class TInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: lastWasKeyboard = true; break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: lastWasKeyboard = false; break;
        default: break;
        }
        return QObject::eventFilter(o, e);
    }
};
}  // namespace

void TInputKind::Watch()
{
    static QPointer<QObject> filter;
    // The guarded pointer turns null once the application deletes the filter, so a later
    // application gets its own.
    if (filter || !qApp)
        return;
    filter = new TInputFilter(qApp);
    qApp->installEventFilter(filter);
}

bool TInputKind::LastWasKeyboard() { return lastWasKeyboard; }
