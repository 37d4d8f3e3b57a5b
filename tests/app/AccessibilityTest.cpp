// What a screen reader finds, read through Qt's accessibility interfaces as
// the platform bridge reads them: roles, names, states and actions of the
// drawn controls, windows named by caption, no wrapper objects between a
// window and its controls, and list items a reader can choose. What a reader
// is told of each change of state is checked where a reader listens, in the
// screen reader run (tests/a11y): on the offscreen platform accessibility is
// never active, and Qt hands no event on.
#include "Accessibility.h"
#include "BoardHighlight.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Memo.h"
#include "PopupForm.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace {
// Qt caches the interface and deletes it along with its object, so tests keep the pointer across
// state changes and must not free it.
QAccessibleInterface* Face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// Returns "(none)" for an object without an interface, which keeps that case apart from an
// interface whose text is empty.
QString Said(QObject* o, QAccessible::Text t)
{
    QAccessibleInterface* iface = Face(o);
    return iface ? iface->text(t) : QStringLiteral("(none)");
}

// The object must have an interface; one that offers no actions gives an empty list.
QStringList Actions(QObject* o)
{
    QAccessibleActionInterface* a = Face(o)->actionInterface();
    return a ? a->actionNames() : QStringList();
}

// Both the interface and its action interface must exist, as neither is checked here.
void Act(QObject* o, const QString& action) { Face(o)->actionInterface()->doAction(action); }

class AccessibilityTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        // Built after the recorders are installed, so whatever the form asks of those hooks is
        // answered from the fresh log. TearDown goes in the reverse order.
        form = std::make_unique<TMainForm>(nullptr);
    }
    void TearDown() override
    {
        form.reset();
        SeamTest::TearDown();
    }
    // Looks controls up through the main form, including those whose panel a popup is showing at
    // the time.
    template <typename T>
    T* F(const char* name) const
    {
        return form->Field<T>(name);
    }
    // Sends the circle the message for the pointer entering it, which opens the popup without
    // pinning it by a click. Entering the panel may change the settings, so tests of the stored
    // state do not call this first.
    TPopupForm* Open(const char* circle)
    {
        auto* c = F<TBoardHighlight>(circle);
        c->Perform(CM_MOUSEENTER, 0, 0);
        return c->Popup();
    }
    std::unique_ptr<TMainForm> form;
};
}  // namespace

TEST_F(AccessibilityTest, TwoPinJumpersAreCheckBoxesCheckedWhileClosed)
{
    Open("BaseHighlight");
    auto* a5 = F<TTwoJumper>("BaseJumper5");
    QAccessibleInterface* iface = Face(a5);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    // Named as on the card, with the state in words.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("A5, closed"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_TRUE(iface->state().checked);
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("closed"));
    EXPECT_EQ(Said(F<TTwoJumper>("IRQ9"), QAccessible::Name), QStringLiteral("IRQ 15, open"));

    // Its toggle action is the user's click: the jumper opens, then the
    // handler rewrites the address.
    ASSERT_TRUE(Actions(a5).contains(QAccessibleActionInterface::toggleAction()));
    Act(a5, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(iface->state().checked);
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("open"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("A5, open"));
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("320"));
    Act(a5, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("300"));
}

TEST_F(AccessibilityTest, ThreePinJumpersNameThePairTheShuntShowsOn)
{
    auto* power = F<TThreeJumper>("PowerSelJumper");  // standing up (otLeft), on jsLeft
    EXPECT_EQ(Face(power)->role(), QAccessible::Button);
    EXPECT_EQ(Said(power, QAccessible::Name), QStringLiteral("JP32, lower pair"));
    EXPECT_EQ(Said(power, QAccessible::Description), QStringLiteral("lower pair"));
    Act(power, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(power->JumperState(), jsRight);
    EXPECT_EQ(Said(power, QAccessible::Description), QStringLiteral("upper pair"));
    EXPECT_EQ(Said(power, QAccessible::Name), QStringLiteral("JP32, upper pair"));
    EXPECT_EQ(Said(F<TThreeJumper>("DACSpanAJumper"), QAccessible::Name), QStringLiteral("span, left pair"));
}

// The words describe the picture, not the state's name. With otDown the drawing is upside down, so
// jsLeft reads "right pair"; with otLeft and otRight it stands upright, and jsLeft is the lower
// pair in one and the upper pair in the other.
TEST(ShownPairTextTest, FollowsTheTurnOfTheDrawing)
{
    const struct {
        TOrientationType orientation;
        const char* left;
        const char* right;
    } cases[] = {
        {otUp, "left pair", "right pair"},
        {otDown, "right pair", "left pair"},
        {otLeft, "lower pair", "upper pair"},
        {otRight, "upper pair", "lower pair"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownPairText(jsLeft, c.orientation), QLatin1String(c.left)) << c.orientation;
        EXPECT_EQ(ShownPairText(jsRight, c.orientation), QLatin1String(c.right)) << c.orientation;
        // An open jumper has no pair to name, so the orientation must make no difference.
        EXPECT_EQ(ShownPairText(jsOpen, c.orientation), QLatin1String("open")) << c.orientation;
    }
}

TEST_F(AccessibilityTest, CirclesArePushButtonsPressedWhilePinned)
{
    auto* irq = F<TBoardHighlight>("IRQBoardHighlight");
    QAccessibleInterface* iface = Face(irq);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("IRQ Level"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("jumper settings"));
    EXPECT_EQ(Said(F<TBoardHighlight>("AOHighlight"), QAccessible::Description), QStringLiteral("information only"));
    // Named as the menu shows the title: "&&" is one ampersand there.
    EXPECT_EQ(Said(F<TBoardHighlight>("BoardHighlight1"), QAccessible::Name), QStringLiteral("DAC Range (CH1 & CH2)"));

    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    // The circle is checkable yet offers press as its single action, unlike the two-pin jumpers,
    // which also offer toggle.
    ASSERT_EQ(Actions(irq), QStringList{QAccessibleActionInterface::pressAction()});
    // One press both opens the popup and pins it, with no pointer entering first. The same
    // interface is read again afterwards, since its state is worked out from the circle as it is
    // now.
    Act(irq, QAccessibleActionInterface::pressAction());
    ASSERT_NE(irq->Popup(), nullptr);
    EXPECT_TRUE(irq->Popup()->isVisible());
    EXPECT_TRUE(irq->Pinned());
    EXPECT_TRUE(iface->state().checked);
    EXPECT_TRUE(iface->state().pressed);

    // The popup is a dialog of the same name: a reader tells the two apart by role.
    EXPECT_EQ(Face(irq->Popup())->role(), QAccessible::Dialog);
    EXPECT_EQ(Said(irq->Popup(), QAccessible::Name), QStringLiteral("IRQ Level"));
    EXPECT_EQ(Face(form.get())->role(), QAccessible::Window);
    EXPECT_EQ(Said(form.get(), QAccessible::Name), QStringLiteral("Setup"));

    // Done ends the pinning, so the circle must read as unchecked again.
    irq->Popup()->DoneButton()->Click();
    EXPECT_FALSE(iface->state().checked);
}

TEST_F(AccessibilityTest, APopupReadsItsControlsWithoutWrappersInReadingOrder)
{
    TPopupForm* popup = Open("BaseHighlight");
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* window = Face(popup);
    QStringList seen;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        // Every object is a control of the toolkit, and it points back here.
        EXPECT_NE(dynamic_cast<TControl*>(child->object()), nullptr) << i;
        EXPECT_EQ(child->parent(), window) << i;
        EXPECT_EQ(window->indexOfChild(child), i);
        EXPECT_FALSE(child->role() == QAccessible::Client || child->role() == QAccessible::Pane) << i;
        seen << child->text(QAccessible::Name);
    }
    const QStringList expected{QStringLiteral("base address"),
                               QString(),
                               QStringLiteral("A5"),
                               QStringLiteral("A6"),
                               QStringLiteral("A7"),
                               QStringLiteral("A8"),
                               QStringLiteral("A9"),
                               QStringLiteral("A5, closed"),
                               QStringLiteral("A6, closed"),
                               QStringLiteral("A7, closed"),
                               QStringLiteral("A8, open"),
                               QStringLiteral("A9, open"),
                               QString(),
                               QStringLiteral("Previous"),
                               QStringLiteral("Next"),
                               QStringLiteral("Done"),
                               QString()};
    EXPECT_EQ(seen, expected);

    // The edit field is the control itself, with the line edit's text interfaces.
    QAccessibleInterface* field = Face(form->BaseEdit);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    ASSERT_NE(field->editableTextInterface(), nullptr);
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(), QStringLiteral("2A0"));
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("2A0"));
    const bool closed[] = {false, true, false, true, false};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Face(form->BaseJumpers[n])->state().checked, closed[n]) << "A" << n + 5;

    QAccessibleInterface* memo = Face(StatusMemoOf(popup));
    EXPECT_TRUE(memo->state().readOnly);
    EXPECT_TRUE(memo->textInterface()
                    ->text(0, memo->textInterface()->characterCount())
                    .startsWith(QStringLiteral("Enter the base address (in hex)")));
    EXPECT_EQ(Face(popup->DoneButton())->role(), QAccessible::Button);
}

// A reader typing into the address field (an on-screen keyboard, dictation)
// meets the key filter as typed keys do; its new text for the whole field
// (AT-SPI's SetTextContents) is judged as a paste is. Either way the field
// tells what the card takes, or that no address is valid.
TEST_F(AccessibilityTest, AReaderTypesThroughTheKeyFilterAndSetsTextAsAPaste)
{
    Open("BaseHighlight");
    QAccessibleInterface* field = Face(form->BaseEdit);
    QAccessibleEditableTextInterface* writer = field->editableTextInterface();
    ASSERT_NE(writer, nullptr);
    auto jumpersShow = [&](unsigned address) {
        for (int n = 0; n < 5; ++n)
            if (form->BaseJumpers[n]->Closed() != !(address & (0x20u << n)))
                return false;
        return true;
    };
    writer->deleteText(0, field->textInterface()->characterCount());
    EXPECT_EQ(form->BaseEdit->Text(), QString());
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("invalid entry"));

    writer->insertText(0, QStringLiteral("3g1 -b"));
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("31B"));
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("Actual: 300"));
    EXPECT_TRUE(jumpersShow(0x300));

    writer->replaceText(0, field->textInterface()->characterCount(), QStringLiteral("0x2A0"));
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("0x2A0"));
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("invalid entry"));
    EXPECT_TRUE(jumpersShow(0x300)) << "invalid text leaves the jumpers alone";
}

TEST_F(AccessibilityTest, WrappedWidgetsSpeakAsTheirControl)
{
    TPopupForm* popup = Open("BaseHighlight");
    EXPECT_EQ(Accessibility::FaceOf(form->BaseEdit->findChild<QLineEdit*>()), form->BaseEdit);
    EXPECT_EQ(Accessibility::FaceOf(popup->DoneButton()->findChild<QPushButton*>()), popup->DoneButton());
    EXPECT_EQ(Accessibility::FaceOf(StatusMemoOf(popup)->findChild<QPlainTextEdit*>()->verticalScrollBar()), nullptr);
    EXPECT_EQ(Accessibility::FaceOf(popup->ClientWidget()), popup);
    // The panel only groups: it stands for nothing of its own.
    EXPECT_EQ(Accessibility::FaceOf(F<TControl>("BasePanel")), popup);
}

TEST_F(AccessibilityTest, ListItemsAreChosenAsTheUserPicks)
{
    Open("IRQBoardHighlight");
    QAccessibleInterface* list = Face(form->IRQBox);
    EXPECT_EQ(list->role(), QAccessible::ComboBox);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("IRQ level"));
    // "None" comes first, followed by the ten levels, so child 3 is IRQ5 after IRQ3 and IRQ4.
    ASSERT_EQ(list->childCount(), 11);
    QAccessibleInterface* irq5 = list->child(3);
    EXPECT_EQ(irq5->role(), QAccessible::ListItem);
    EXPECT_EQ(irq5->text(QAccessible::Name), QStringLiteral("IRQ5"));
    EXPECT_EQ(irq5->parent(), list);
    EXPECT_EQ(list->indexOfChild(irq5), 3);
    EXPECT_TRUE(list->child(0)->state().selected);  // "None", from entering the panel

    irq5->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(irq5->state().selected);
    // List item n closes the jumper numbered n - 1, because item 0 is "None". Item 3 therefore
    // closes IRQ2 and must leave the other nine open.
    for (int k = 0; k <= 9; ++k)
        EXPECT_EQ(F<TTwoJumper>(QStringLiteral("IRQ%1").arg(k).toLatin1().constData())->Closed(), k == 2) << k;
    // Written text would bypass the list's change handler: a reader chooses.
    EXPECT_EQ(list->editableTextInterface(), nullptr);
}

TEST(ReadingOrderTest, TopToBottomThenLeftToRight)
{
    // The result lists indexes into this list. Index 4 is highest at y = 0; at y = 10 index 2 (x =
    // 10) comes before index 0 (x = 50); indexes 1 and 3 share one corner and keep their given
    // order.
    const QList<QPoint> corners{{50, 10}, {0, 30}, {10, 10}, {0, 30}, {5, 0}};
    EXPECT_EQ(Accessibility::ReadingOrder(corners), (QList<int>{4, 2, 0, 1, 3}));
    EXPECT_TRUE(Accessibility::ReadingOrder({}).isEmpty());
}

// Every input and jumper a reader reaches carries the name the card's
// drawing and texts give it, and a jumper its position: group B's span and
// polarity jumpers and lists as much as group A's.
TEST_F(AccessibilityTest, EveryInputAndJumperIsNamedAsTheCardNamesIt)
{
    const struct {
        const char* control;
        const char* name;
    } names[] = {
        {"BaseEdit", "base address"},
        {"IRQBox", "IRQ level"},
        {"DACSpanABox", "span"},
        {"DACPolarABox", "polarity"},
        {"DACSpanBBox", "span"},
        {"DACPolarBBox", "polarity"},
        {"PowerSelCombo", "+12 V source"},
        {"DACSpanAJumper", "span, left pair"},
        {"DACPolarAJumper", "polarity, left pair"},
        {"DACSpanBJumper", "span, left pair"},
        {"DACPolarBJumper", "polarity, left pair"},
        {"PowerSelJumper", "JP32, lower pair"},
        {"IRQ0", "IRQ 3, open"},
        {"IRQ9", "IRQ 15, open"},
    };
    for (const auto& n : names)
        EXPECT_EQ(Said(F<TControl>(n.control), QAccessible::Name), QString::fromLatin1(n.name)) << n.control;
}

namespace {
// The names of everything a reader finds under an object, depth first.
void ReadAll(QAccessibleInterface* iface, QStringList& names)
{
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i)) {
            names << child->text(QAccessible::Name);
            ReadAll(child, names);
        }
}

QStringList ReadAll(QObject* o)
{
    QStringList names;
    ReadAll(Face(o), names);
    return names;
}
}  // namespace

// A reader finds only what the user can see: the radio panels wait hidden on
// the main window until their popups show them, and a control hidden inside
// a shown popup leaves it.
TEST_F(AccessibilityTest, ControlsTheUserCannotSeeAreNotRead)
{
    const QStringList main = ReadAll(form.get());
    EXPECT_TRUE(main.contains(QStringLiteral("Base Address")));
    for (const char* hidden : {"base address", "A5, closed", "IRQ level", "span, left pair", "JP32, lower pair"})
        EXPECT_FALSE(main.contains(QString::fromLatin1(hidden))) << hidden << " read on the main window";

    TPopupForm* popup = Open("BaseHighlight");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ReadAll(popup).contains(QStringLiteral("A9, open")));
    form->BaseJumpers[4]->SetVisible(false);
    EXPECT_FALSE(ReadAll(popup).contains(QStringLiteral("A9, open")));
    form->BaseJumpers[4]->SetVisible(true);
    EXPECT_TRUE(ReadAll(popup).contains(QStringLiteral("A9, open")));
}
