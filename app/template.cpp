#include "template.h"

#include "Application.h"
#include "BoardImage.h"
#include "MainMenu.h"

#include <QFile>

QByteArray MainFormLayout()
{
    QFile f(QStringLiteral(":/assets/MainForm.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The main window's layout is missing"));
    return f.readAll();
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    RegisterHandlers();
    LoadLayout(MainFormLayout());
}

void TMainForm::RegisterHandlers()
{
    auto& h = Handlers().Notify;
    h[QStringLiteral("FormCreate")] = [this](TObject* s) { FormCreate(s); };
    h[QStringLiteral("Exit2Click")] = [this](TObject* s) { Exit2Click(s); };
    h[QStringLiteral("Howtousethisprogram1Click")] = [this](TObject* s) { Howtousethisprogram1Click(s); };
    h[QStringLiteral("TechnicalSupport1Click")] = [this](TObject* s) { TechnicalSupport1Click(s); };
    h[QStringLiteral("BaseEditChange")] = [this](TObject* s) { BaseEditChange(s); };
    h[QStringLiteral("BaseJumperClick")] = [this](TObject* s) { BaseJumperClick(s); };
    h[QStringLiteral("IRQPanelEnter")] = [this](TObject* s) { IRQPanelEnter(s); };
    h[QStringLiteral("IRQBoxChange")] = [this](TObject* s) { IRQBoxChange(s); };
    h[QStringLiteral("IRQJumperClick")] = [this](TObject* s) { IRQJumperClick(s); };
    h[QStringLiteral("DACRangeAPanelEnter")] = [this](TObject* s) { DACRangeAPanelEnter(s); };
    h[QStringLiteral("DACRangeBPanelEnter")] = [this](TObject* s) { DACRangeBPanelEnter(s); };
    h[QStringLiteral("DACSpanABoxChange")] = [this](TObject* s) { DACSpanABoxChange(s); };
    h[QStringLiteral("DACPolarABoxChange")] = [this](TObject* s) { DACPolarABoxChange(s); };
    h[QStringLiteral("DACSpanBBoxChange")] = [this](TObject* s) { DACSpanBBoxChange(s); };
    h[QStringLiteral("DACPolarBBoxChange")] = [this](TObject* s) { DACPolarBBoxChange(s); };
    h[QStringLiteral("DACSpanAJumperClick")] = [this](TObject* s) { DACSpanAJumperClick(s); };
    h[QStringLiteral("DACPolarAJumperClick")] = [this](TObject* s) { DACPolarAJumperClick(s); };
    h[QStringLiteral("DACSpanBJumperClick")] = [this](TObject* s) { DACSpanBJumperClick(s); };
    h[QStringLiteral("DACPolarBJumperClick")] = [this](TObject* s) { DACPolarBJumperClick(s); };
    h[QStringLiteral("PowerSelPanelEnter")] = [this](TObject* s) { PowerSelPanelEnter(s); };
    h[QStringLiteral("PowerSelComboChange")] = [this](TObject* s) { PowerSelComboChange(s); };
    h[QStringLiteral("PowerSelJumperClick")] = [this](TObject* s) { PowerSelJumperClick(s); };
    Handlers().KeyPress[QStringLiteral("BaseEditKeyPress")] = [this](TObject* s, char& k) { BaseEditKeyPress(s, k); };
}

void TMainForm::BindFields()
{
    BoardImage1 = Field<TBoardImage>("BoardImage1");
    MainMenu1 = Field<TMainMenu>("MainMenu1");
}

void TMainForm::FormCreate(TObject*)
{
    BindFields();
}

void TMainForm::Exit2Click(TObject*) { Close(); }

void TMainForm::Howtousethisprogram1Click(TObject*) {}

void TMainForm::TechnicalSupport1Click(TObject*) {}

// ---- Card settings ----------------------------------------------------------

void TMainForm::BaseEditKeyPress(TObject*, char&) {}
void TMainForm::BaseEditChange(TObject*) {}
void TMainForm::BaseJumperClick(TObject*) {}
void TMainForm::IRQPanelEnter(TObject*) {}
void TMainForm::IRQBoxChange(TObject*) {}
void TMainForm::IRQJumperClick(TObject*) {}
void TMainForm::DACRangeAPanelEnter(TObject*) {}
void TMainForm::DACRangeBPanelEnter(TObject*) {}
void TMainForm::DACSpanABoxChange(TObject*) {}
void TMainForm::DACPolarABoxChange(TObject*) {}
void TMainForm::DACSpanBBoxChange(TObject*) {}
void TMainForm::DACPolarBBoxChange(TObject*) {}
void TMainForm::DACSpanAJumperClick(TObject*) {}
void TMainForm::DACPolarAJumperClick(TObject*) {}
void TMainForm::DACSpanBJumperClick(TObject*) {}
void TMainForm::DACPolarBJumperClick(TObject*) {}
void TMainForm::PowerSelPanelEnter(TObject*) {}
void TMainForm::PowerSelComboChange(TObject*) {}
void TMainForm::PowerSelJumperClick(TObject*) {}
