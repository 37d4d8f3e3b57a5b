#include "SetupSupporter.h"

#include "Application.h"
#include "Button.h"
#include "ComboBox.h"
#include "HelpForm.h"
#include "LLHWLINK.h"
#include "Label.h"
#include "MainMenu.h"
#include "Memo.h"
#include "PCIForm.h"
#include "SupportTexts.h"
#include "TechForm.h"
#include "TickWindow.h"
#include "WeakRef.h"

namespace {
// The one timer of the tick window: the help window's delay, then calibration.
constexpr int kTickTimer = 1;
constexpr int kTickMs = 100;
}  // namespace

TSetupSupporter::TSetupSupporter(TComponent* owner)
    : TNonVisualComponent(owner), tickWindow_(std::make_unique<TTickWindow>())
{
    tickWindow_->OnTimer = [this](int) { TimerTick(); };
}

TSetupSupporter::~TSetupSupporter()
{
    calibrating_ = false;
    // A help window still waiting to be shown will not be shown by a
    // component on its way out.
    helpPending_ = false;
    Guarded([this] { UpdateTickTimer(); });
}

void TSetupSupporter::SetChannels(int v)
{
    if (v < 0 || v > 255)
        throw Exception(QStringLiteral("Channels must be between 0 and 255, not %1").arg(v));
    Change(channels_, v);
}

QByteArray TSetupSupporter::HelpDocument() const
{
    return HelpDocumentRtf(companyName_, CardName(), bSeries_, multiPort_, static_cast<bool>(OnGetCardString));
}

String TSetupSupporter::TechText() const { return TechSupportText(companyName_, callHow_); }

void TSetupSupporter::SetOnBeginCalib(const TNotifyEvent& handler)
{
    // Unconditional: one handler cannot be compared with another.
    onBeginCalib_ = handler;
    UpdateTickTimer();
}

void TSetupSupporter::AppIdle(TObject*, bool&)
{
    // Only the first idle moment after the main window painted builds.
    if (Application)
        Application->OnIdle = nullptr;
    Guarded([this] { BuildSupport(); });
}

void TSetupSupporter::BuildSupport()
{
    cardName_ = CardName();

    auto* owner = dynamic_cast<TWinControl*>(Owner());
    if (!owner)
        throw Exception(QStringLiteral("The support component needs a window as its owner"));

    headerLabel_ = new TLabel(owner);
    headerLabel_->SetName(QStringLiteral("HeaderLabel"));
    headerLabel_->SetParent(owner);
    headerLabel_->SetAlign(alTop);
    headerLabel_->SetAlignment(taCenter);
    TFont font = headerLabel_->Font();
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(18);
    font.Bold = true;
    font.Color = clBlack;
    headerLabel_->SetFont(font);

    helpForm_ = new THelpForm(owner);
    helpForm_->Build(HelpDocument());
    helpForm_->Hide();

    techForm_ = new TTechForm(owner);
    // The window may outlive the component when the two are freed apart.
    techForm_->Build(TechText(), [self = TWeakRef<TSetupSupporter>(this)](TObject* sender) {
        if (self)
            self->CloseButtonClick(sender);
    });
    techForm_->Hide();

    bool found = true;
    // Hook for the list of installed cards: a program that can name its
    // cards finds out here whether one is installed.
    if (OnGetCardString)
        found = BuildInstalledCards();

    const String series = bSeries_ ? QStringLiteral(" Series") : String();
    if (found)
        headerLabel_->SetCaption(cardName_ + series + QStringLiteral(" Settings Program"));
    else
        headerLabel_->SetCaption(QStringLiteral("No ") + cardName_ +
                                 (bSeries_ ? QStringLiteral(" Series Card") : String()) + QStringLiteral(" Found"));

    // The help window follows a moment later, once the main window has
    // settled, so it comes up in front of it.
    helpPending_ = true;
    UpdateTickTimer();

    // The wait is idle time: do the help window's first-show work in it
    // rather than when the window is due. Queued behind the title's paint,
    // which the build has just asked for.
    TApplication::QueueCall(helpForm_, [form = helpForm_] { form->PrepareToShow(); });
}

bool TSetupSupporter::BuildInstalledCards()
{
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    if (!owner)
        throw Exception(QStringLiteral("The support component needs a window as its owner"));
    // The component and the windows may be freed apart.
    const TWeakRef<TSetupSupporter> self(this);

    // The list comes back from the File menu once it is closed. A main window
    // without a File menu just shows the list once.
    if (auto* form = dynamic_cast<TForm*>(owner); form && form->Menu()) {
        TMenuItem* top = form->Menu()->Items();
        for (int i = 0, n = top->Count(); i < n; ++i) {
            TMenuItem* file = top->Items(i);
            if (file->Caption() != QLatin1String("&File"))
                continue;
            auto* entry = new TMenuItem(file);
            entry->SetName(QStringLiteral("DisplayPCI"));
            entry->SetCaption(QStringLiteral("Display ") + cardName_ + QStringLiteral(" Cards Installed"));
            entry->OnClick = [self](TObject* sender) {
                if (self)
                    self->ShowPCIForm(sender);
            };
            file->Insert(0, entry);
            break;
        }
    }

    pciForm_ = new TPCIForm(owner);
    pciForm_->Build(cardName_, [self](TObject* sender) {
        if (self)
            self->CloseButtonClick(sender);
    });
    TMemo* memo = pciForm_->PCIMemo;

    LLHWLINK::LoadDriverLibrary();
    // The count alone is enough for the list, even from a library that lacks
    // some of the other entry points.
    const int32_t count = LLHWLINK::GetNumCards ? LLHWLINK::GetNumCards() : 0;
    bool found = false;
    if (count > 0)
        memo->Clear();
    for (int32_t index = 0; index < count; ++index) {
        const QString line = OnGetCardString(this, index);
        if (!line.isEmpty()) {
            memo->AddLine(line);
            found = true;
        }
    }
    if (!found)
        memo->SetMemoText(QStringLiteral("No Card Found"));
    return found;
}

void TSetupSupporter::ShowPCIForm(TObject*)
{
    if (pciForm_)
        pciForm_->ShowWindow();
}

void TSetupSupporter::CalibrationPass()
{
    try {
        RunCalibrationPass();
    } catch (...) {
        // Left running, a failing pass would fail again every tick, each
        // report stacking another box while the timer fires under it. The
        // run ends as the other endings end it: the start buttons become
        // Start buttons again, or the user could not start another run.
        RestoreButtons();
        throw;
    }
}

void TSetupSupporter::RunCalibrationPass()
{
    if (onBeginCalib_)
        onBeginCalib_(this);

    // Every message box below comes after the run has stopped, so no tick
    // arrives while one is open.
    if (!OnGetCalibString) {
        SetCalibrating(false);
        MessageBox(QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."),
                   QStringLiteral("OnGetCalibString Not Assigned"),
                   MB_ICONWARNING | MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
        RestoreButtons();
        return;
    }

    for (const TCalibSet& set : calibSets_)
        if (TControl* hide = set.HideControl())
            hide->Hide();

    // Any channel that answers clears it.
    bool itsAllBad = true;
    for (int channel = 0; channel < channels_; ++channel) {
        const auto ch = static_cast<uint8_t>(channel);
        const QString text = OnGetCalibString(this, ch, itsAllBad);
        ShowChannel(ch, text);
    }

    if (itsAllBad) {
        SetCalibrating(false);
        const int answer = MessageBox(QStringLiteral("Total A/D failure. The card may not be installed, or it may be "
                                                     "installed at a different base address."),
                                      QStringLiteral("Total A/D failure"),
                                      MB_ICONWARNING | MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND);
        if (answer == IDRETRY)
            SetCalibrating(true);  // the next pass comes a tick later
        else
            RestoreButtons();
    }
}

void TSetupSupporter::ShowChannel(uint8_t Channel, const String& Text)
{
    const QString item = QStringLiteral("Channel %1\t").arg(int(Channel)) + Text;
    for (const TCalibSet& set : calibSets_) {
        TComboBox* box = set.ChannelBox();
        if (!box)
            continue;
        if (Channel >= box->ItemCount()) {
            const String name = box->Name().isEmpty() ? String() : QStringLiteral(" ") + box->Name();
            throw Exception(
                QStringLiteral("The channel list%1 has no item for channel %2").arg(name).arg(int(Channel)));
        }
        // In place, so the box keeps its selection; when the item replaced
        // is the one selected, the box shows its new text.
        box->SetItemText(Channel, item);
    }
}

void TSetupSupporter::RestoreButtons()
{
    if (changeButtons_)
        for (const TCalibSet& set : calibSets_)
            if (TButton* button = set.StartButton()) {
                button->OnClick = OnStartButtonClick;
                button->SetCaption(QStringLiteral("Start"));
            }
    SetCalibrating(false);
}

void TSetupSupporter::UpdateTickTimer()
{
    if (tickWindow_->TimerRunning(kTickTimer))
        tickWindow_->KillTimer(kTickTimer);
    if (helpPending_ || calibrating_)
        if (!tickWindow_->SetTimer(kTickTimer, kTickMs))
            throw EOutOfResources(QStringLiteral("Not enough timers available"));
}

void TSetupSupporter::SetCalibrating(bool v)
{
    if (!Change(calibrating_, v))
        return;
    UpdateTickTimer();
}

void TSetupSupporter::TimerTick()
{
    if (helpPending_) {
        if (helpForm_)
            helpForm_->ShowWindow();
        helpPending_ = false;
        UpdateTickTimer();
        return;
    }
    CalibrationPass();
}

void TSetupSupporter::CloseButtonClick(TObject* Sender)
{
    if (auto* control = dynamic_cast<TControl*>(Sender))
        if (TWinControl* window = control->Parent())
            window->Hide();
}

bool TSetupSupporter::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    if (event == QLatin1String("OnBeginCalib")) {
        SetOnBeginCalib(FindNotify(handlers, handler));
        return true;
    }
    if (event == QLatin1String("OnStopButtonClick")) {
        OnStopButtonClick = FindNotify(handlers, handler);
        return true;
    }
    if (event == QLatin1String("OnStartButtonClick")) {
        OnStartButtonClick = FindNotify(handlers, handler);
        return true;
    }
    if (event == QLatin1String("OnGetCardString") || event == QLatin1String("OnGetCalibString"))
        throw Exception(QStringLiteral("the layout cannot name a handler for %1; assign it in code").arg(event));
    return TNonVisualComponent::BindEvent(event, handlers, handler);
}

void TSetupSupporter::Notification(TComponent* removed)
{
    if (removed == headerLabel_)
        headerLabel_ = nullptr;
    if (removed == helpForm_)
        helpForm_ = nullptr;
    if (removed == techForm_)
        techForm_ = nullptr;
    if (removed == pciForm_)
        pciForm_ = nullptr;
}
