/*
 * Translates between the caller's timer numbers and the system's ids, so that a tick reaches the
 * handler under the caller's number.
 */
#include "TickWindow.h"

#include "Seams.h"

#include <QTimerEvent>

TTickWindow::~TTickWindow()
{
    for (const auto& [id, system] : timers_)
        killTimer(system);
}

bool TTickWindow::SetTimer(int id, int intervalMs)
{
    // Without this a restart would overwrite the old system id and leave that timer running
    // outside the map.
    KillTimer(id);
    const int system = Seams::StartTimer(this, intervalMs);
    if (system == 0)
        return false;
    timers_[id] = system;
    return true;
}

void TTickWindow::KillTimer(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    killTimer(it->second);
    timers_.erase(it);
}

void TTickWindow::timerEvent(QTimerEvent* e)
{
    for (const auto& [id, system] : timers_)
        if (system == e->timerId()) {
            const int tick = id;  // the handler may stop this very timer
            if (OnTimer)
                Guarded([this, tick] { OnTimer(tick); });
            // The handler may have erased this map entry, so the loop must not advance from it.
            return;
        }
    QObject::timerEvent(e);
}
