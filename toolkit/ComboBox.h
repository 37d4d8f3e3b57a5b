// A drop-down list, with an edit field (csDropDown) or without one
// (csDropDownList). Selecting an item from code never runs OnChange; a pick
// by the user does, and so does typing into the edit field. The selected
// index of an edit field whose text matches no item is -1.
#pragma once

#include "WinControl.h"

class QComboBox;

class TComboBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(Tk::TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ ComboText WRITE SetComboText)

public:
    explicit TComboBox(TComponent* owner);

    Tk::TComboBoxStyle Style() const { return style_; }
    void SetStyle(Tk::TComboBoxStyle s);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemCount() const;
    // Replaces one item's text in place: the selection stays, and a selected
    // item shows its new text. An index outside the list changes nothing.
    void SetItemText(int index, const String& text);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ComboText() const;
    void SetComboText(const QString& text);

    // What the user does when picking an item from the list.
    void PickItem(int index);

    // Readers get the list's items, the selected one, and pick as the user.
    bool AccessIsList() const override { return true; }
    int AccessItemCount() const override { return ItemCount(); }
    String AccessItemText(int index) const override;
    int AccessItemIndex() const override { return ItemIndex(); }
    void AccessPickItem(int index) override { PickItem(index); }

    TNotifyEvent OnChange;
    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;

    void Loaded() override;

protected:
    void ColorChanged() override;

private:
    void Changed();
    // Tells readers which item the user has chosen.
    void TellChosen(int index);
    // Turns the list into one with an edit field that reports typing.
    void MakeEditField();
    // Gives a list read from a layout the edit field of its default style,
    // when the layout stored no other style.
    void ApplyPendingStyle();

    QComboBox* combo_;
    Tk::TComboBoxStyle style_ = csDropDown;
    bool editPending_ = false;  // csDropDown whose edit field is still to be made
};
