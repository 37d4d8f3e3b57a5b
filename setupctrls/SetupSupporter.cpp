#include "SetupSupporter.h"

#include "Application.h"
#include "HelpForm.h"
#include "Label.h"
#include "SupportTexts.h"
#include "TechForm.h"
#include "TickWindow.h"

#include <QPointer>

namespace {
// The one timer of the tick window: the help window's delay, then calibration.
constexpr int kTickTimer = 1;
constexpr int kTickMs = 100;
}  // namespace

TSetupSupporter::TSetupSupporter(TComponent* owner) : TNonVisualComponent(owner)
{
    tickWindow_ = new TTickWindow;
    tickWindow_->OnTimer = [this](int) { TimerTick(); };
}

TSetupSupporter::~TSetupSupporter()
{
    calibrating_ = false;
    // A help window still waiting to be shown will not be shown by a
    // component on its way out.
    helpPending_ = false;
    try {
        UpdateTickTimer();
    } catch (const std::exception& e) {
        ReportException(e);
    }
    delete tickWindow_;
}

void TSetupSupporter::SetChannels(int v)
{
    if (v < 0 || v > 255)
        throw Exception(QStringLiteral("Channels must be between 0 and 255, not %1").arg(v));
    channels_ = v;
}

QByteArray TSetupSupporter::HelpDocument() const
{
    return HelpDocumentRtf(companyName_, CardName(), bSeries_, multiPort_, static_cast<bool>(OnGetCardString));
}

String TSetupSupporter::TechText() const { return TechSupportText(companyName_, callHow_); }

void TSetupSupporter::SetOnBeginCalib(const TNotifyEvent& handler)
{
    onBeginCalib_ = handler;
    UpdateTickTimer();
}

void TSetupSupporter::AppIdle(TObject*, bool&)
{
    // Only the first idle moment after the main window painted builds.
    if (Application)
        Application->OnIdle = nullptr;
    try {
        BuildSupport();
    } catch (const std::exception& e) {
        ReportException(e);
    }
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
    helpForm_->Build(
        HelpDocumentRtf(companyName_, cardName_, bSeries_, multiPort_, static_cast<bool>(OnGetCardString)));
    helpForm_->Hide();

    techForm_ = new TTechForm(owner);
    // The window may outlive the component when the two are freed apart.
    techForm_->Build(TechText(), [self = QPointer<TSetupSupporter>(this)](TObject* sender) {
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
}

bool TSetupSupporter::BuildInstalledCards() { return true; }

void TSetupSupporter::CalibrationPass() {}

void TSetupSupporter::UpdateTickTimer()
{
    if (tickWindow_->TimerRunning(kTickTimer))
        tickWindow_->KillTimer(kTickTimer);
    if (helpPending_ || calibrating_)
        if (!tickWindow_->SetTimer(kTickTimer, kTickMs))
            throw EOutOfResources(QStringLiteral("Not enough timers available"));
}

bool TSetupSupporter::TickTimerRunning() const { return tickWindow_->TimerRunning(kTickTimer); }

void TSetupSupporter::SetCalibrating(bool v)
{
    if (v == calibrating_)
        return;
    calibrating_ = v;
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
