// A hidden receiver of periodic timer ticks, numbered by the caller. Each
// tick runs the handler; an error inside it goes to the standard error
// report and ends that tick, and the timer keeps running.
#pragma once

#include <QObject>
#include <functional>
#include <map>

class TTickWindow : public QObject {
    Q_OBJECT
public:
    explicit TTickWindow(QObject* parent = nullptr) : QObject(parent) {}
    ~TTickWindow() override;

    // Starts (or restarts) timer id with the given period through
    // Seams::StartTimer; false when the system grants no timer.
    bool SetTimer(int id, int intervalMs);
    void KillTimer(int id);
    bool TimerRunning(int id) const { return timers_.count(id) != 0; }

    std::function<void(int id)> OnTimer;

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    std::map<int, int> timers_;  // caller's id -> system timer id
};
