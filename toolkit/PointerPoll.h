// Asking where the pointer is, for the cases the window system tells nothing:
// a window mapped under the pointer may never hear it enter, and so never
// hears it leave; a leave reported while the pointer still rests on a control
// (a window manager's grab as it maps a window elsewhere) is followed by no
// real one. Whoever needs it turns a poll on and decides on each tick, from
// where the pointer is now, whether it left.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class TPointerPoll : public QObject {
public:
    // How often a poll that is on ticks.
    static constexpr int kPollMs = 100;

    // tick runs every kPollMs while the poll is on, on the GUI thread; an
    // error inside goes to the standard error report. The poll lives as long
    // as parent.
    TPointerPoll(QObject* parent, std::function<void()> tick);

    // Turning it on when it is on, or off when it is off, changes nothing
    // (the next tick stays where it was).
    void SetOn(bool on);
    bool On() const { return timer_ != 0; }

    // The pointer is over w, and no other window of the program covers it
    // there. Asking the window system which window is on top tells nothing
    // under a compositing manager, whose overlay covers every window.
    static bool RestsOn(const QWidget* w);

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    std::function<void()> tick_;
    int timer_ = 0;
};
