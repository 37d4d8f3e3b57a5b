// Shared fixtures: the seams replaced by recorders, and helpers that drive
// controls as a user would.
#pragma once

#include "Seams.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QAction;
class QWidget;
class QLineEdit;
class TMenuItem;
class TButton;
class TMemo;
class TPopupForm;

void RegisterAllClasses();

// What the seams recorded during a test.
struct SeamLog {
    QStringList errors;  // standard error reports
    QStringList boxes;  // "caption|text|flags" of message boxes
    int nextAnswer = IDOK;  // what the next message box answers
    TPoint cursor{-10000, -10000};
    TSize screen{1024, 768};
    // The desktop's monitors; when empty, one monitor of the screen's size.
    std::vector<TMonitor> monitors;
};
SeamLog& Seam();

// Every test starts with fresh recorders in place of the real services.
class SeamEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Resets the recorders; use as a base fixture.
class SeamTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Puts the real services back in place of the recorders, until the next
// SeamTest::SetUp.
void InstallRealServices();

// Lets Qt deliver posted events (deferred deletes, timers due now).
void ProcessEvents(int ms = 0);

// Lets Qt deliver events until done() holds; false if it still does not after
// ms (a bound for a loaded machine, not a time anything takes).
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);

// The user pastes text into a line edit (a field's, or a list's edit field),
// over its selection: the text goes onto the clipboard, then the platform's
// paste keys go to the line edit.
void PasteInto(QLineEdit* line, const QString& text);

// A popup's buttons and text area, found by the names the program gives them.
TButton* PreviousButtonOf(const TPopupForm* popup);
TButton* NextButtonOf(const TPopupForm* popup);
TMemo* StatusMemoOf(const TPopupForm* popup);

// A menu entry as the user finds it: the action its window's menu bar shows
// under the captions of the entries above it.
QAction* ActionOf(const TMenuItem* item);

// Counts the paints Qt gives a widget, which follow the repaints asked of it.
// Its window is shown for the count; each reading first lets Qt carry out
// the repaints asked so far, so asking twice before a reading paints once.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* widget);
    ~TPaintCounter() override;
    int operator()();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    int paints_ = 0;
    QRect sentinel_;
    bool sentinelPainted_ = false;
};
