// Every item of every drop-down list fits the list's text field at 1x with
// the fonts the program uses.
#include "ComboBox.h"
#include "TestSupport.h"
#include "template.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

// Overflows are collected across the whole form and checked once at the end, so a single failure
// names every item that is too wide.
TEST(ListFitTest, EveryItemFitsItsListsTextField)
{
    TMainForm form(nullptr);
    QStringList overflowing;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* list = dynamic_cast<TComboBox*>(form.Components(i));
        if (!list)
            continue;
        auto* combo = list->findChild<QComboBox*>();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // Replaces the rectangle initFrom copied from the widget with the list's own Width and
        // Height.
        option.rect = QRect(0, 0, list->Width(), list->Height());
        // initFrom fills in only general widget state, so the combo-specific flag has to be set by
        // hand before the style is asked.
        option.editable = combo->isEditable();
        const int room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        const QFontMetrics metrics(combo->font());
        // An exact fit passes: with a room of 100, an advance of 100 is accepted and 101 is
        // reported.
        for (const QString& item : list->Items())
            if (metrics.horizontalAdvance(item) > room)
                overflowing << QStringLiteral("%1: \"%2\" needs %3 of %4")
                                   .arg(list->Name(), item)
                                   .arg(metrics.horizontalAdvance(item))
                                   .arg(room);
    }
    EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join(QStringLiteral("; ")).toStdString();
}
