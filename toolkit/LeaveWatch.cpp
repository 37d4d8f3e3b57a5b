/*
 * Puts one event filter on root and on each widget below it, and runs the callback for a Leave on
 * any of them or for a tick of the poll.
 */
#include "LeaveWatch.h"

#include "PointerPoll.h"
#include "Seams.h"

#include <QChildEvent>
#include <QWidget>

TLeaveWatch::TLeaveWatch(QWidget* root, std::function<void()> left)
    : QObject(root), left_(std::move(left)), poll_(new TPointerPoll(this, left_))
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
    Guarded([&] {
        if (e->type() == QEvent::Leave) {
            left_();
        } else if (e->type() == QEvent::ChildAdded) {
            // A part may arrive with children of its own, which Watch covers too.
            if (QObject* child = static_cast<QChildEvent*>(e)->child(); child->isWidgetType())
                Watch(child);
        }
    });
    return QObject::eventFilter(o, e);
}

void TLeaveWatch::SetPolling(bool on) { poll_->SetOn(on); }
