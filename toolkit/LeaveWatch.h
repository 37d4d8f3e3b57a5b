// Tells when the pointer leaves a widget or any widget inside it, parts added
// later included. Qt tells a container nothing when the pointer goes from one
// of its children straight out of it, so every part reports its own leaves.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class TLeaveWatch : public QObject {
public:
    // Watches root and everything in it for as long as root lives; left runs
    // on each leave heard (the pointer may still be inside root: where it is
    // now decides).
    TLeaveWatch(QWidget* root, std::function<void()> left);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Watch(QObject* o);

    std::function<void()> left_;
};
