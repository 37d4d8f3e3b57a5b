// Ownership, names and the per-form focus tracking of the toolkit.
#include "Component.h"
#include "Edit.h"
#include "Form.h"
#include "TestSupport.h"
#include "WinControl.h"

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
    edit->SetFocus();   // into the other panel: leave left, enter right
    right->SetFocus();  // within right: nothing
    left->SetFocus();
    EXPECT_EQ(log, (QStringList{"enter left", "exit left", "enter right", "exit right", "enter left"}));
}
