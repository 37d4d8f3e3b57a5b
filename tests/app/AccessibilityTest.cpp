// What a screen reader hears: names and states of the jumper drawings, the
// circles' titles and kinds, and the visible texts of windows and controls,
// read through Qt's accessibility interfaces.
#include "BoardHighlight.h"
#include "Button.h"
#include "PopupForm.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QAccessible>
#include <QPushButton>

namespace {
QString Said(QWidget* w, QAccessible::Text t)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(t) : QStringLiteral("(none)");
}
}  // namespace

TEST(AccessibilityTest, JumpersCirclesAndButtonsSpeak)
{
    TMainForm form(nullptr);
    auto* a5 = form.Field<TTwoJumper>("BaseJumper5");
    EXPECT_EQ(Said(a5, QAccessible::Name), QStringLiteral("A5"));
    EXPECT_EQ(Said(a5, QAccessible::Description), QStringLiteral("closed"));
    a5->Click();
    EXPECT_EQ(Said(a5, QAccessible::Description), QStringLiteral("open"));
    EXPECT_EQ(Said(form.Field<TTwoJumper>("IRQ9"), QAccessible::Name), QStringLiteral("IRQ 15"));

    auto* power = form.Field<TThreeJumper>("PowerSelJumper");
    EXPECT_EQ(Said(power, QAccessible::Name), QStringLiteral("JP32"));
    EXPECT_EQ(Said(power, QAccessible::Description), QStringLiteral("left pair"));
    power->Click();
    EXPECT_EQ(Said(power, QAccessible::Description), QStringLiteral("right pair"));
    EXPECT_EQ(Said(form.Field<TThreeJumper>("DACSpanAJumper"), QAccessible::Name), QStringLiteral("span"));

    auto* irq = form.Field<TBoardHighlight>("IRQBoardHighlight");
    EXPECT_EQ(Said(irq, QAccessible::Name), QStringLiteral("IRQ Level"));
    EXPECT_EQ(Said(irq, QAccessible::Description), QStringLiteral("jumper settings circle"));
    EXPECT_EQ(Said(form.Field<TBoardHighlight>("AOHighlight"), QAccessible::Description),
              QStringLiteral("information circle"));

    irq->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(Said(irq->Popup(), QAccessible::Name), QStringLiteral("IRQ Level"));
    EXPECT_EQ(Said(irq->Popup()->DoneButton()->PushButton(), QAccessible::Name), QStringLiteral("Done"));
}
