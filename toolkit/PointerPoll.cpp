#include "PointerPoll.h"

#include "Seams.h"

#include <QApplication>
#include <QTimerEvent>
#include <QWidget>

TPointerPoll::TPointerPoll(QObject* parent, std::function<void()> tick) : QObject(parent), tick_(std::move(tick)) {}

void TPointerPoll::SetOn(bool on)
{
    // Unconditional: whether the poll runs lives in its timer, which the
    // system may refuse, so it is asked and not stored.
    if (on == On())
        return;
    if (on) {
        timer_ = startTimer(kPollMs, Qt::PreciseTimer);
    } else {
        killTimer(timer_);
        timer_ = 0;
    }
}

void TPointerPoll::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == timer_)
        Guarded(tick_);
    else
        QObject::timerEvent(e);
}

bool TPointerPoll::RestsOn(const QWidget* w)
{
    const TPoint p = Seams::CursorPos();
    const QPoint at(p.X, p.Y);
    if (!w->isVisible() || !w->rect().contains(w->mapFromGlobal(at)))
        return false;
    // Another window of the program over the pointer (a popup that stays on
    // top, shown over the control) has taken it.
    const QWidget* own = w->window();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != own && other->isVisible() && other->frameGeometry().contains(at))
            return false;
    return true;
}
