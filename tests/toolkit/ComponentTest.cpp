// Ownership, names and the per-form focus tracking of the toolkit.
#include "Component.h"
#include "Edit.h"
#include "Form.h"
#include "TestSupport.h"
#include "WinControl.h"

#include <QLineEdit>

TEST(ComponentTest, UniqueNameTakesTheSmallestFreeNumber)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName(QStringLiteral("Settings1"));
    auto* b = new TComponent(&owner);
    b->SetName(QStringLiteral("Settings3"));
    EXPECT_EQ(owner.UniqueName(QStringLiteral("Settings")), QStringLiteral("Settings2"));
    EXPECT_EQ(owner.UniqueName(QStringLiteral("Options")), QStringLiteral("Options1"));
    EXPECT_THROW(b->SetName(QStringLiteral("Settings1")), Exception);
}

TEST(ComponentTest, FindsByNameWhateverTheCaseAndForgetsOldNames)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName(QStringLiteral("BasePanel"));
    EXPECT_EQ(owner.FindComponent(QStringLiteral("basepanel")), a);
    EXPECT_THROW((new TComponent(&owner))->SetName(QStringLiteral("BASEPANEL")), Exception);
    // A rename frees the old name; a freed component frees its own.
    a->SetName(QStringLiteral("IRQPanel"));
    EXPECT_EQ(owner.FindComponent(QStringLiteral("BasePanel")), nullptr);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("IrqPanel")), a);
    delete a;
    EXPECT_EQ(owner.FindComponent(QStringLiteral("IRQPanel")), nullptr);
    auto* b = new TComponent(&owner);
    b->SetName(QStringLiteral("IRQPanel"));
    EXPECT_EQ(owner.FindComponent(QStringLiteral("IRQPanel")), b);
    EXPECT_EQ(owner.FindComponent(QString()), nullptr);
}

TEST(ComponentTest, AControlParentedElsewhereIsFreedExactlyOnce)
{
    // A panel owned by one form but shown inside another window: whichever
    // goes first, the panel is freed once (the sanitizers watch this).
    for (bool ownerFirst : {true, false}) {
        auto* owner = new TForm(nullptr);
        auto* host = new TForm(nullptr);
        auto* panel = new TCustomPanel(owner);
        panel->SetParent(host);
        new TEdit(owner);
        EXPECT_EQ(owner->ComponentCount(), 2);
        if (ownerFirst) {
            delete owner;
            EXPECT_EQ(host->ControlCount(), 0);
            delete host;
        } else {
            delete host;
            EXPECT_EQ(owner->ComponentCount(), 1);
            delete owner;
        }
    }
}

TEST(ComponentTest, FocusEntersAndLeavesContainersSynchronously)
{
    TForm form(nullptr);
    auto* left = new TCustomPanel(&form);
    left->SetParent(&form);
    auto* right = new TCustomPanel(&form);
    right->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetParent(right);
    QStringList log;
    left->OnEnter = [&](TObject*) { log << "enter left"; };
    left->OnExit = [&](TObject*) { log << "exit left"; };
    right->OnEnter = [&](TObject*) { log << "enter right"; };
    right->OnExit = [&](TObject*) { log << "exit right"; };
    left->SetFocus();
    edit->SetFocus();  // into the other panel: leave left, enter right
    right->SetFocus();  // within right: nothing
    left->SetFocus();
    EXPECT_EQ(log, (QStringList{"enter left", "exit left", "enter right", "exit right", "enter left"}));
}

// A field used for long (many long pastes) drops its undo record now and
// then; text, cursor and selection stay, OnChange does not run for it, and a
// short paste can still be undone.
TEST(ComponentTest, EditBoundsItsUndoRecordAndKeepsWhatTheUserSees)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    auto* line = edit->findChild<QLineEdit*>();

    PasteInto(line, QStringLiteral("12"));
    ProcessEvents();
    EXPECT_TRUE(line->isUndoAvailable());
    line->undo();
    EXPECT_EQ(edit->Text(), QString());

    const QString text = QString(3000, QLatin1Char('a')) + QString(3000, QLatin1Char('b'));
    PasteInto(line, text);
    line->setSelection(5000, -200);  // cursor at 4800, the front of the selection
    changes = 0;
    ProcessEvents();
    EXPECT_FALSE(line->isUndoAvailable()) << "the record was dropped";
    EXPECT_EQ(edit->Text(), text);
    EXPECT_EQ(line->cursorPosition(), 4800);
    EXPECT_EQ(line->selectionStart(), 4800);
    EXPECT_EQ(line->selectedText().size(), 200);
    EXPECT_EQ(changes, 0);

    line->setCursorPosition(10);
    PasteInto(line, QString(5000, QLatin1Char('c')));
    ProcessEvents();
    EXPECT_EQ(line->cursorPosition(), 5010);
    EXPECT_FALSE(line->hasSelectedText());
}
