#include "template.h"

#include "Application.h"
#include "BoardImage.h"
#include "ComboBox.h"
#include "Edit.h"
#include "HelpForm.h"
#include "HexAddress.h"
#include "Label.h"
#include "LayoutReader.h"
#include "MainMenu.h"
#include "RangeText.h"
#include "SetupSupporter.h"
#include "TechForm.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"

QByteArray MainFormLayout()
{
    std::optional<QByteArray> layout = TApplication::ReadResource(QStringLiteral(":/assets/MainForm.json"));
    if (!layout)
        throw Exception(QStringLiteral("The main window's layout is missing"));
    return *std::move(layout);
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    RegisterHandlers();
    LoadFormLayout(*this, MainFormLayout());
}

// The handlers the stored layout names, by the names it uses.
void TMainForm::RegisterHandlers()
{
    using TNotifyHandler = void (TMainForm::*)(TObject*);
    static const struct {
        const char* name;
        TNotifyHandler handler;
    } notify[] = {
        {"FormCreate", &TMainForm::FormCreate},
        {"Exit2Click", &TMainForm::Exit2Click},
        {"Howtousethisprogram1Click", &TMainForm::Howtousethisprogram1Click},
        {"TechnicalSupport1Click", &TMainForm::TechnicalSupport1Click},
        {"BaseEditChange", &TMainForm::BaseEditChange},
        {"BaseJumperClick", &TMainForm::BaseJumperClick},
        {"IRQPanelEnter", &TMainForm::IRQPanelEnter},
        {"IRQBoxChange", &TMainForm::IRQBoxChange},
        {"IRQJumperClick", &TMainForm::IRQJumperClick},
        {"DACRangeAPanelEnter", &TMainForm::DACRangeAPanelEnter},
        {"DACRangeBPanelEnter", &TMainForm::DACRangeBPanelEnter},
        {"DACSpanABoxChange", &TMainForm::DACSpanABoxChange},
        {"DACPolarABoxChange", &TMainForm::DACPolarABoxChange},
        {"DACSpanBBoxChange", &TMainForm::DACSpanBBoxChange},
        {"DACPolarBBoxChange", &TMainForm::DACPolarBBoxChange},
        {"DACSpanAJumperClick", &TMainForm::DACSpanAJumperClick},
        {"DACPolarAJumperClick", &TMainForm::DACPolarAJumperClick},
        {"DACSpanBJumperClick", &TMainForm::DACSpanBJumperClick},
        {"DACPolarBJumperClick", &TMainForm::DACPolarBJumperClick},
        {"PowerSelPanelEnter", &TMainForm::PowerSelPanelEnter},
        {"PowerSelComboChange", &TMainForm::PowerSelComboChange},
        {"PowerSelJumperClick", &TMainForm::PowerSelJumperClick},
    };
    for (const auto& n : notify)
        Handlers().Notify[QString::fromLatin1(n.name)] = [this, h = n.handler](TObject* s) { (this->*h)(s); };
    Handlers().KeyPress[QStringLiteral("BaseEditKeyPress")] = [this](TObject* s, char& k) { BaseEditKeyPress(s, k); };
}

void TMainForm::BindFields()
{
    BoardImage1 = Field<TBoardImage>("BoardImage1");
    MainMenu1 = Field<TMainMenu>("MainMenu1");
    SetSup = Field<TSetupSupporter>("SetSup");

    BaseEdit = Field<TEdit>("BaseEdit");
    BaseLabelFeedback = Field<TLabel>("BaseLabelFeedback");
    BaseJumpers = {Field<TTwoJumper>("BaseJumper5"), Field<TTwoJumper>("BaseJumper6"), Field<TTwoJumper>("BaseJumper7"),
                   Field<TTwoJumper>("BaseJumper8"), Field<TTwoJumper>("BaseJumper9")};
    IRQBox = Field<TComboBox>("IRQBox");
    DACSpanAJumper = Field<TThreeJumper>("DACSpanAJumper");
    DACPolarAJumper = Field<TThreeJumper>("DACPolarAJumper");
    DACSpanABox = Field<TComboBox>("DACSpanABox");
    DACPolarABox = Field<TComboBox>("DACPolarABox");
    RangeALabel = Field<TLabel>("RangeALabel");
    DACSpanBJumper = Field<TThreeJumper>("DACSpanBJumper");
    DACPolarBJumper = Field<TThreeJumper>("DACPolarBJumper");
    DACSpanBBox = Field<TComboBox>("DACSpanBBox");
    DACPolarBBox = Field<TComboBox>("DACPolarBBox");
    RangeBLabel = Field<TLabel>("RangeBLabel");
    PowerSelJumper = Field<TThreeJumper>("PowerSelJumper");
    PowerSelCombo = Field<TComboBox>("PowerSelCombo");
}

void TMainForm::FormCreate(TObject*)
{
    BindFields();
    NameControlsForScreenReaders();
    // The title and the help windows are built once the window is up.
    Application->OnIdle = [this](TObject* sender, bool& done) { SetSup->AppIdle(sender, done); };
}

// A jumper drawing is a picture: screen readers get the name printed beside
// it on the card (its state the jumper reports itself). The input fields and
// lists have no label of their own; they get the setting they choose.
void TMainForm::NameControlsForScreenReaders()
{
    static const struct {
        const char* control;
        const char* name;
    } names[] = {
        {"BaseJumper5", "A5"},
        {"BaseJumper6", "A6"},
        {"BaseJumper7", "A7"},
        {"BaseJumper8", "A8"},
        {"BaseJumper9", "A9"},
        {"IRQ0", "IRQ 3"},
        {"IRQ1", "IRQ 4"},
        {"IRQ2", "IRQ 5"},
        {"IRQ3", "IRQ 6"},
        {"IRQ4", "IRQ 7"},
        {"IRQ5", "IRQ 10"},
        {"IRQ6", "IRQ 11"},
        {"IRQ7", "IRQ 12"},
        {"IRQ8", "IRQ 14"},
        {"IRQ9", "IRQ 15"},
        {"DACSpanAJumper", "span"},
        {"DACPolarAJumper", "polarity"},
        {"DACSpanBJumper", "span"},
        {"DACPolarBJumper", "polarity"},
        {"PowerSelJumper", "JP32"},
        {"BaseEdit", "base address"},
        {"IRQBox", "IRQ level"},
        {"DACSpanABox", "span"},
        {"DACPolarABox", "polarity"},
        {"DACSpanBBox", "span"},
        {"DACPolarBBox", "polarity"},
        {"PowerSelCombo", "+12 V source"},
    };
    for (const auto& n : names)
        Field<TControl>(n.control)->SetAccessName(QString::fromLatin1(n.name));
    // What the card will really take for the typed address reaches the
    // reader with the field.
    BaseEdit->SetAccessDescribedBy(BaseLabelFeedback);
}

void TMainForm::Exit2Click(TObject*) { Close(); }

void TMainForm::Howtousethisprogram1Click(TObject*)
{
    // Before the support component's build there is no window to show yet.
    if (THelpForm* help = SetSup->HelpForm(); help && !help->Showing())
        help->ShowWindow();
}

void TMainForm::TechnicalSupport1Click(TObject*)
{
    if (TTechForm* tech = SetSup->TechForm(); tech && !tech->Showing())
        tech->ShowWindow();
}

// ---- Card settings ----------------------------------------------------------
//
// The controls on the panels are the only record of the card's settings:
// every handler reads what it needs from them and updates the controls that
// show the consequence. Selecting a list item from code runs no OnChange, so
// a handler that moves a list calls whatever has to follow itself.

std::array<TWeakRef<TTwoJumper>, 11> IRQJumpers;

namespace {
// The card's base address is set by jumpers on bits A5..A9 alone; a closed
// jumper makes its bit 0. The address the card really takes for a typed one
// keeps those bits and clears every other.
constexpr int kFirstBaseBit = 5;
constexpr int kLastBaseBit = 9;
constexpr uint32_t kBaseJumperBits = 0x3E0;

constexpr int kIRQCount = 10;

// The jumper for list index k, if the table holds one of this window's (the
// table is shared; a freed jumper's entry is already empty).
TTwoJumper* IRQJumperOf(const TMainForm* form, int k)
{
    TTwoJumper* j = IRQJumpers[static_cast<size_t>(k)];
    return j && j->Owner() == form ? j : nullptr;
}

// One output-range group: a span and a polarity, each shown by a list and a
// three-pin jumper (left pair for the list's first item, right pair for the
// second), and the resulting range written out in a label.
struct TDacRange {
    TComboBox* SpanBox;
    TComboBox* PolarBox;
    TThreeJumper* SpanJumper;
    TThreeJumper* PolarJumper;
    TLabel* RangeLabel;
};

TDacRange RangeA(const TMainForm& f)
{
    return {f.DACSpanABox, f.DACPolarABox, f.DACSpanAJumper, f.DACPolarAJumper, f.RangeALabel};
}

TDacRange RangeB(const TMainForm& f)
{
    return {f.DACSpanBBox, f.DACPolarBBox, f.DACSpanBJumper, f.DACPolarBJumper, f.RangeBLabel};
}

// "5V" is the span list's first item and "UniPolar" the polarity list's; any
// other index, no selection included, reads as the second item.
int SpanOf(const TComboBox* spanBox) { return spanBox->ItemIndex() == 0 ? 5 : 10; }
bool BipolarOf(const TComboBox* polarBox) { return polarBox->ItemIndex() != 0; }

void SpanBoxChanged(const TDacRange& g)
{
    const int span = SpanOf(g.SpanBox);
    g.SpanJumper->SetJumperState(span == 5 ? jsLeft : jsRight);
    g.RangeLabel->SetCaption(RangeText(BipolarOf(g.PolarBox), span));
}

void SpanJumperClicked(const TDacRange& g)
{
    const bool five = g.SpanJumper->JumperState() == jsLeft;
    g.SpanBox->SetItemIndex(five ? 0 : 1);
    g.RangeLabel->SetCaption(RangeText(BipolarOf(g.PolarBox), five ? 5 : 10));
}

void PolarBoxChanged(const TDacRange& g)
{
    const bool bipolar = BipolarOf(g.PolarBox);
    g.PolarJumper->SetJumperState(bipolar ? jsRight : jsLeft);
    g.RangeLabel->SetCaption(RangeText(bipolar, SpanOf(g.SpanBox)));
}

void PolarJumperClicked(const TDacRange& g)
{
    const bool bipolar = g.PolarJumper->JumperState() != jsLeft;
    g.PolarBox->SetItemIndex(bipolar ? 1 : 0);
    g.RangeLabel->SetCaption(RangeText(bipolar, SpanOf(g.SpanBox)));
}

// The card leaves the factory at ±5 V. A group whose span list has no
// selection has never been set, so it shows that; once the user has chosen,
// coming back to the popup keeps the choice.
void EnterRange(const TDacRange& g)
{
    if (g.SpanBox->ItemIndex() != -1)
        return;
    g.SpanJumper->SetJumperState(jsLeft);
    g.PolarJumper->SetJumperState(jsRight);
    g.SpanBox->SetItemIndex(0);
    g.PolarBox->SetItemIndex(1);
    g.RangeLabel->SetCaption(RangeText(true, 5));
}
}  // namespace

// Only what can be part of a hex address reaches the field: digits, A-F
// (a-f are raised), and backspace. Pasted text is not filtered; the change
// handler judges it.
void TMainForm::BaseEditKeyPress(TObject*, char& Key)
{
    if (Key >= 'a' && Key <= 'f')
        Key = static_cast<char>(Key - 'a' + 'A');
    else if (!(Key == 8 || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'F')))
        Key = 0;
}

void TMainForm::BaseEditChange(TObject*)
{
    const std::optional<uint32_t> address = ParseHexAddress(BaseEdit->Text());
    if (!address) {
        // Not an address (yet): the field fades into the panel, and the
        // jumpers keep showing the last address that was one.
        BaseEdit->SetParentColor(true);
        BaseEdit->SetAccessInvalid(true);
        return;
    }
    const uint32_t v = *address;
    const uint32_t settable = v & kBaseJumperBits;
    BaseLabelFeedback->SetCaption(v == settable ? QString() : QStringLiteral("Actual: ") + FormatHex(settable));
    for (int n = kFirstBaseBit; n <= kLastBaseBit; ++n)
        BaseJumpers[n - kFirstBaseBit]->SetClosed((v & (1u << n)) == 0);
    BaseEdit->SetColor(clWindow);
    BaseEdit->SetAccessInvalid(false);
}

// The jumpers decide the address; writing it into the field runs the change
// handler, which clears the feedback and the invalid look.
void TMainForm::BaseJumperClick(TObject*)
{
    uint32_t v = 0;
    for (int n = kFirstBaseBit; n <= kLastBaseBit; ++n)
        if (!BaseJumpers[n - kFirstBaseBit]->Closed())
            v |= 1u << n;
    BaseEdit->SetText(FormatHex(v));
}

void TMainForm::IRQPanelEnter(TObject*)
{
    for (int k = 1; k <= kIRQCount; ++k) {
        const QByteArray name = "IRQ" + QByteArray::number(k - 1);
        TTwoJumper* j = Field<TTwoJumper>(name.constData());
        j->SetTag(k);
        IRQJumpers[static_cast<size_t>(k)] = j;
    }
    // The card comes without an interrupt. Until the list holds a choice,
    // show that; a choice made earlier stands.
    if (IRQBox->ItemIndex() == -1) {
        IRQBox->SetItemIndex(0);
        IRQBoxChange(nullptr);
    }
}

// Exactly the chosen interrupt's jumper is closed; "None", or text that names
// no interrupt, opens them all.
void TMainForm::IRQBoxChange(TObject*)
{
    const int index = IRQBox->ItemIndex();
    for (int k = 1; k <= kIRQCount; ++k)
        if (TTwoJumper* j = IRQJumperOf(this, k))
            j->SetClosed(index == k);
}

// Closing a jumper chooses its interrupt and opens the one closed before;
// opening the closed one leaves no interrupt.
void TMainForm::IRQJumperClick(TObject* Sender)
{
    auto* jumper = dynamic_cast<TTwoJumper*>(Sender);
    if (!jumper)
        return;
    const int t = jumper->Tag();
    if (t < 1 || t > kIRQCount || IRQJumperOf(this, t) != jumper)
        return;  // the panel has not numbered its jumpers yet
    IRQBox->SetItemIndex(t * (jumper->Closed() ? 1 : 0));
    IRQBoxChange(nullptr);
}

void TMainForm::DACRangeAPanelEnter(TObject*) { EnterRange(RangeA(*this)); }
void TMainForm::DACRangeBPanelEnter(TObject*) { EnterRange(RangeB(*this)); }
void TMainForm::DACSpanABoxChange(TObject*) { SpanBoxChanged(RangeA(*this)); }
void TMainForm::DACPolarABoxChange(TObject*) { PolarBoxChanged(RangeA(*this)); }
void TMainForm::DACSpanBBoxChange(TObject*) { SpanBoxChanged(RangeB(*this)); }
void TMainForm::DACPolarBBoxChange(TObject*) { PolarBoxChanged(RangeB(*this)); }
void TMainForm::DACSpanAJumperClick(TObject*) { SpanJumperClicked(RangeA(*this)); }
void TMainForm::DACPolarAJumperClick(TObject*) { PolarJumperClicked(RangeA(*this)); }
void TMainForm::DACSpanBJumperClick(TObject*) { SpanJumperClicked(RangeB(*this)); }
void TMainForm::DACPolarBJumperClick(TObject*) { PolarJumperClicked(RangeB(*this)); }

// Power comes from the bus unless the user chose the external connector. The
// jumper stands turned so that its right pair is the upper one, beside "LCL".
void TMainForm::PowerSelPanelEnter(TObject*)
{
    if (PowerSelCombo->ItemIndex() != -1)
        return;
    PowerSelCombo->SetItemIndex(0);
    PowerSelComboChange(nullptr);
}

void TMainForm::PowerSelComboChange(TObject*)
{
    PowerSelJumper->SetJumperState(PowerSelCombo->ItemIndex() == 0 ? jsRight : jsLeft);
}

void TMainForm::PowerSelJumperClick(TObject*)
{
    PowerSelCombo->SetItemIndex(PowerSelJumper->JumperState() == jsRight ? 0 : 1);
}
