#include "ComboBox.h"
#include "WidgetStyle.h"

#include "Colors.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), combo_(new QComboBox(this))
{
    // Born inside the control, the list starts in its font: moved in from
    // outside, the change of font would build its drop-down window at once.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    SetInner(combo_);
    connect(combo_, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] {
            TellChosen(i);
            Changed();
        });
    });
    // Most stored lists are csDropDownList: while a layout is read, the edit
    // field (a line edit and its completer, the dearest part of the list) is
    // made only once the stored style is known, or when the layout is done.
    editPending_ = owner && owner->Loading();
    if (!editPending_)
        MakeEditField();
    combo_->setCurrentIndex(-1);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 145, 21);
}

void TComboBox::MakeEditField()
{
    editPending_ = false;
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString&) { Guarded([this] { Changed(); }); });
}

void TComboBox::ApplyPendingStyle()
{
    if (!editPending_)
        return;
    const int index = combo_->currentIndex();
    MakeEditField();
    combo_->setCurrentIndex(index);
    ColorChanged();
}

void TComboBox::Loaded()
{
    ApplyPendingStyle();
    TWinControl::Loaded();
}

void TComboBox::SetStyle(Tk::TComboBoxStyle s)
{
    if (!Change(style_, s))
        return;
    if (editPending_) {
        // The field was put off until the stored style was known, and a list
        // read as a drop-down list needs none: nothing to take down. (A list
        // still waiting is a drop-down one, so only that style changes it.)
        editPending_ = false;
        return;
    }
    int index = combo_->currentIndex();
    if (s == csDropDown)
        MakeEditField();
    else
        combo_->setEditable(false);
    combo_->setCurrentIndex(index);
    ColorChanged();
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < combo_->count(); ++i)
        items << combo_->itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    // Unconditional: the items live in the Qt list, not in a field; writing
    // them again clears the selection, as the platform's list does.
    ApplyPendingStyle();
    QString text = ComboText();
    combo_->clear();
    combo_->addItems(items);
    combo_->setCurrentIndex(-1);
    if (style_ == csDropDown)
        combo_->setEditText(text);
}

int TComboBox::ItemCount() const { return combo_->count(); }

void TComboBox::SetItemText(int index, const String& text) { combo_->setItemText(index, text); }

String TComboBox::AccessItemText(int index) const { return combo_->itemText(index); }

int TComboBox::ItemIndex() const
{
    if (style_ == csDropDown) {
        // The edit field decides: an item is selected only while its text shows.
        int i = combo_->currentIndex();
        QString text = combo_->currentText();
        if (i >= 0 && combo_->itemText(i) == text)
            return i;
        return combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    return combo_->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    // Unconditional: the selection lives in the Qt list, which ignores the
    // index it already has.
    ApplyPendingStyle();
    if (index < -1 || index >= combo_->count())
        index = -1;
    combo_->setCurrentIndex(index);
    if (index < 0 && style_ == csDropDown)
        combo_->setEditText(QString());
}

QString TComboBox::ComboText() const { return combo_->currentText(); }

void TComboBox::SetComboText(const QString& text)
{
    // Unconditional: the text lives in the Qt list, which ignores the text it
    // already shows.
    ApplyPendingStyle();
    if (style_ == csDropDown) {
        combo_->setEditText(text);
    } else {
        combo_->setCurrentIndex(combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void TComboBox::PickItem(int index)
{
    ApplyPendingStyle();
    if (index < 0 || index >= combo_->count())
        return;
    combo_->setCurrentIndex(index);
    emit combo_->activated(index);
}

void TComboBox::TellChosen(int index)
{
    // The user's choice becomes the list's active item: a reader speaks it
    // while the list has the focus (Up and Down change the choice in place).
    // A choice made by code is not told: the list then either has no focus,
    // or has just been given it and is read whole (its starting value set
    // as its popup is entered), and an active item told on top of that would
    // take the reader's attention off the window it is announcing.
    if (index < 0 || !QAccessible::isActive() || Destroying())
        return;
    QAccessibleEvent e(this, QAccessible::ActiveDescendantChanged);
    e.setChild(index);
    QAccessible::updateAccessibility(&e);
}

void TComboBox::Changed()
{
    if (OnChange && !Destroying())
        OnChange(this);
}

void TComboBox::ColorChanged()
{
    SetBaseColor(combo_, Color());
    Invalidate();
}

bool TComboBox::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    if (event == QLatin1String("OnChange")) {
        OnChange = FindNotify(handlers, handler);
        return true;
    }
    return TWinControl::BindEvent(event, handlers, handler);
}
