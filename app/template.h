// The main window of the VX-4800 settings program: the card's photograph with
// its circles, the hidden radio panels of the card's features, the support
// component and the main menu, all built from the stored layout.
#pragma once

#include "Form.h"

class TBoardHighlight;
class TBoardImage;
class TMainMenu;
class TMenuItem;
class TRadioPanel;

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(TComponent* owner);

    TBoardImage* BoardImage1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;

    void FormCreate(TObject* Sender);
    void Exit2Click(TObject* Sender);
    void Howtousethisprogram1Click(TObject* Sender);
    void TechnicalSupport1Click(TObject* Sender);

    // Card settings: the controls on the radio panels are the only state.
    void BaseEditKeyPress(TObject* Sender, char& Key);
    void BaseEditChange(TObject* Sender);
    void BaseJumperClick(TObject* Sender);
    void IRQPanelEnter(TObject* Sender);
    void IRQBoxChange(TObject* Sender);
    void IRQJumperClick(TObject* Sender);
    void DACRangeAPanelEnter(TObject* Sender);
    void DACRangeBPanelEnter(TObject* Sender);
    void DACSpanABoxChange(TObject* Sender);
    void DACPolarABoxChange(TObject* Sender);
    void DACSpanBBoxChange(TObject* Sender);
    void DACPolarBBoxChange(TObject* Sender);
    void DACSpanAJumperClick(TObject* Sender);
    void DACPolarAJumperClick(TObject* Sender);
    void DACSpanBJumperClick(TObject* Sender);
    void DACPolarBJumperClick(TObject* Sender);
    void PowerSelPanelEnter(TObject* Sender);
    void PowerSelComboChange(TObject* Sender);
    void PowerSelJumperClick(TObject* Sender);

    // A component of the layout by name, of the expected class; throws when
    // the layout lacks it.
    template <typename T>
    T* Field(const char* name) const
    {
        auto* c = dynamic_cast<T*>(FindComponent(QString::fromLatin1(name)));
        if (!c)
            throw Exception(QStringLiteral("The main window's layout has no %1").arg(QString::fromLatin1(name)));
        return c;
    }

private:
    void RegisterHandlers();
    void BindFields();
};

// The stored layout of the main window, compiled in.
QByteArray MainFormLayout();
