// Tells when the pointer leaves a widget or any widget inside it, parts added
// later included. Qt tells a container nothing when the pointer goes from one
// of its children straight out of it, so every part reports its own leaves.
// A window mapped under the pointer, or one the pointer crossed while it was
// being mapped, may never be told the pointer entered, and then hears no
// leave either: while polling is on, the watch also asks every
// TPointerPoll::kPollMs.
#pragma once

#include <QObject>
#include <functional>

class QWidget;
class TPointerPoll;

class TLeaveWatch : public QObject {
public:
    // Watches root and everything in it for as long as root lives; left runs
    // on each leave heard (the pointer may still be inside root: where it is
    // now decides).
    TLeaveWatch(QWidget* root, std::function<void()> left);

    // While on, left also runs on every tick of the pointer poll, whatever
    // the window system tells.
    void SetPolling(bool on);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Watch(QObject* o);

    std::function<void()> left_;
    TPointerPoll* poll_;  // a child: freed with the watch
};
