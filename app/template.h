// The main window of the VX-4800 settings program: the card's photograph with
// its circles, the hidden radio panels of the card's features, the support
// component and the main menu, all built from the stored layout.
#pragma once

#include "Form.h"
#include "WeakRef.h"

#include <array>

class TBoardHighlight;
class TBoardImage;
class TComboBox;
class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;
class TRadioPanel;
class TSetupSupporter;
class TThreeJumper;
class TTwoJumper;

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(TComponent* owner);

    TBoardImage* BoardImage1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TSetupSupporter* SetSup = nullptr;

    // Card settings controls, bound by name from the layout.
    TEdit* BaseEdit = nullptr;
    TLabel* BaseLabelFeedback = nullptr;
    std::array<TTwoJumper*, 5> BaseJumpers{};  // address bits A5..A9
    TComboBox* IRQBox = nullptr;
    TThreeJumper* DACSpanAJumper = nullptr;
    TThreeJumper* DACPolarAJumper = nullptr;
    TComboBox* DACSpanABox = nullptr;
    TComboBox* DACPolarABox = nullptr;
    TLabel* RangeALabel = nullptr;
    TThreeJumper* DACSpanBJumper = nullptr;
    TThreeJumper* DACPolarBJumper = nullptr;
    TComboBox* DACSpanBBox = nullptr;
    TComboBox* DACPolarBBox = nullptr;
    TLabel* RangeBLabel = nullptr;
    TThreeJumper* PowerSelJumper = nullptr;
    TComboBox* PowerSelCombo = nullptr;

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
    void NameControlsForScreenReaders();
    void BindFields();
};

// The interrupt jumpers by list index: entry k (1..10) is the jumper that
// closes for IRQBox item k, and carries k as its Tag. Entry 0 stays empty.
// Filled whenever the interrupt panel takes the focus; an entry empties
// itself when its jumper is freed.
extern std::array<TWeakRef<TTwoJumper>, 11> IRQJumpers;

// The stored layout of the main window, compiled in.
QByteArray MainFormLayout();
