// A menu entry's check mark is the program's: the user's click runs the
// entry's handler, and the mark the menu shows is the one the program left.
#include "Form.h"
#include "MainMenu.h"
#include "TestSupport.h"

#include <QAction>

TEST(MenuTest, TheMarkAClickLeavesIsTheMarkTheMenuShows)
{
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* group = new TMenuItem(&form);
    group->SetCaption(QStringLiteral("&Settings"));
    menu->Items()->Add(group);
    auto* entry = new TMenuItem(&form);
    entry->SetCaption(QStringLiteral("Base Address"));
    group->Add(entry);
    form.SetMenu(menu);
    QAction* shown = ActionOf(entry);
    ASSERT_NE(shown, nullptr);

    // A handler that leaves the mark: Qt's own toggle of a checked action
    // must not stand.
    int clicks = 0;
    entry->OnClick = [&](TObject*) { ++clicks; };
    entry->SetChecked(true);
    shown->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(entry->Checked());
    EXPECT_TRUE(shown->isChecked()) << "the menu shows a mark the program did not set";

    // A handler that takes it away: the menu follows.
    entry->OnClick = [&](TObject*) { entry->SetChecked(false); };
    shown->trigger();
    EXPECT_FALSE(entry->Checked());
    EXPECT_FALSE(shown->isChecked());
}
