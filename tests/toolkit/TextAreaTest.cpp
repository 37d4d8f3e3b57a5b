// The settings both text boxes share: read-only, scroll bars, word wrap and
// the window colour, each reaching the Qt widget that shows the text.
#include "Colors.h"
#include "Memo.h"
#include "RichEdit.h"
#include "TestSupport.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <memory>

namespace {
// A text box class under test: how to make one, and two probes that ask the Qt widget inside, not
// the box's own getters, so a setter that only stored its value would be caught.
struct Box {
    const char* name;
    std::function<std::unique_ptr<TTextArea>()> make;
    std::function<bool(TTextArea&)> readOnly;
    std::function<bool(TTextArea&)> wraps;
};

// QPlainTextEdit and QTextEdit share no base class with isReadOnly or lineWrapMode, so each entry
// looks up its own widget type.
const Box kBoxes[] = {
    {"memo", [] { return std::make_unique<TMemo>(nullptr); },
     [](TTextArea& a) { return a.findChild<QPlainTextEdit*>()->isReadOnly(); },
     [](TTextArea& a) { return a.findChild<QPlainTextEdit*>()->lineWrapMode() == QPlainTextEdit::WidgetWidth; }},
    {"rich edit", [] { return std::make_unique<TRichEdit>(nullptr); },
     [](TTextArea& a) { return a.findChild<QTextEdit*>()->isReadOnly(); },
     [](TTextArea& a) { return a.findChild<QTextEdit*>()->lineWrapMode() == QTextEdit::WidgetWidth; }},
};
}  // namespace

TEST(TextAreaTest, SettingsReachTheWidgetThatShowsTheText)
{
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        std::unique_ptr<TTextArea> a = box.make();
        // Scroll bars and palette are reached through QAbstractScrollArea, a base of both Qt
        // widgets. The cast is unchecked, so a box added to kBoxes must wrap a widget derived from
        // it.
        auto* area = static_cast<QAbstractScrollArea*>(a->Inner());
        // A new box: editable, wrapping, no scroll bars, window-coloured.
        EXPECT_FALSE(a->ReadOnly());
        EXPECT_FALSE(box.readOnly(*a));
        EXPECT_TRUE(a->WordWrap());
        EXPECT_TRUE(box.wraps(*a));
        EXPECT_EQ(a->ScrollBars(), ssNone);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(area->palette().color(QPalette::Base), ToQColor(clWindow));
        EXPECT_TRUE(a->TabStop());
        EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, 185, 89}));

        a->SetReadOnly(true);
        EXPECT_TRUE(box.readOnly(*a));
        a->SetWordWrap(false);
        EXPECT_FALSE(box.wraps(*a));
        // Wrapping is on from the start, so it is turned off and on again to see both changes
        // arrive.
        a->SetWordWrap(true);
        EXPECT_TRUE(box.wraps(*a));
        a->SetScrollBars(ssVertical);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        a->SetScrollBars(ssBoth);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        a->SetColor(0x00DDDDDD);
        EXPECT_EQ(area->palette().color(QPalette::Base), QColor(0xDD, 0xDD, 0xDD));
    }
}

// A read-only box takes no text from an input method (a dead key's or
// compose sequence's character, an IBus commit, a pre-edit), as it takes no
// key; an editable one takes it.
TEST(TextAreaTest, AReadOnlyBoxTakesNoInputMethodText)
{
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        std::unique_ptr<TTextArea> a = box.make();
        auto* area = static_cast<QAbstractScrollArea*>(a->Inner());
        auto text = [&] {
            auto* plain = qobject_cast<QPlainTextEdit*>(area);
            return plain ? plain->toPlainText() : static_cast<QTextEdit*>(area)->toPlainText();
        };
        auto commit = [&](const QString& s) {
            QInputMethodEvent e;
            e.setCommitString(s);
            QCoreApplication::sendEvent(area, &e);
        };
        commit(QStringLiteral("\u00e1"));
        EXPECT_EQ(text(), QStringLiteral("\u00e1"));
        a->SetReadOnly(true);
        commit(QStringLiteral("\u00ea"));
        QInputMethodEvent composing(QStringLiteral("e"), {});
        QCoreApplication::sendEvent(area, &composing);
        EXPECT_EQ(text(), QStringLiteral("\u00e1"));
    }
}

// The layout reader writes a node's properties in declaration order; a memo's
// lines come before the settings it shares with the rich-text box.
TEST(TextAreaTest, PublishesItsPropertiesInTheirStoredOrder)
{
    auto names = [](const QMetaObject& mo) {
        QStringList list;
        // Qt numbers a class's properties after those of its bases, so starting at TWinControl's
        // count leaves out the inherited ones. For the same reason Lines can come first only while
        // the three shared properties are not registered in a base class of TMemo: there they
        // would be numbered ahead of it.
        for (int i = TWinControl::staticMetaObject.propertyCount(); i < mo.propertyCount(); ++i)
            list << QString::fromLatin1(mo.property(i).name());
        return list;
    };
    EXPECT_EQ(names(TMemo::staticMetaObject), QStringList({"Lines", "ReadOnly", "ScrollBars", "WordWrap"}));
    EXPECT_EQ(names(TRichEdit::staticMetaObject), QStringList({"ReadOnly", "ScrollBars", "WordWrap"}));
}
