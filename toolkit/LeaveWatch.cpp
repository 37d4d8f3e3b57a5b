#include "LeaveWatch.h"

#include "Seams.h"

#include <QChildEvent>
#include <QTimerEvent>
#include <QWidget>

TLeaveWatch::TLeaveWatch(QWidget* root, std::function<void()> left) : QObject(root), left_(std::move(left))
{
    Watch(root);
}

void TLeaveWatch::Watch(QObject* o)
{
    o->installEventFilter(this);  // Qt keeps one entry per filter
    for (QObject* child : o->children())
        if (child->isWidgetType())
            Watch(child);
}

bool TLeaveWatch::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Leave) {
        Guarded(left_);
    } else if (e->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(e)->child(); child->isWidgetType())
            Watch(child);
    }
    return QObject::eventFilter(o, e);
}

void TLeaveWatch::SetPolling(bool on)
{
    if (on == (pollTimer_ != 0))
        return;
    if (on) {
        pollTimer_ = startTimer(kPollMs);
    } else {
        killTimer(pollTimer_);
        pollTimer_ = 0;
    }
}

void TLeaveWatch::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == pollTimer_)
        Guarded(left_);
    else
        QObject::timerEvent(e);
}
