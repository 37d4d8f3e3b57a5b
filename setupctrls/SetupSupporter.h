// The support component of a settings program: it puts the program's title
// above the board photograph, builds the help and technical support windows
// once the main window is up, and shows the help window a moment later. The
// maker and card it talks about are its published properties, so one
// component serves every card's settings program.
#pragma once

#include "CalibSet.h"
#include "Component.h"

#include <QByteArray>
#include <memory>
#include <vector>

class TForm;
class THelpForm;
class TLabel;
class TPCIForm;
class TTechForm;
class TTickWindow;

using TGetCardStringEvent = std::function<QString(TObject* Sender, int32_t CardIndex)>;
using TGetCalibStringEvent = std::function<QString(TObject* Sender, uint8_t Channel, bool& ItsAllBad)>;

class TSetupSupporter : public TNonVisualComponent {
    Q_OBJECT
    friend struct TestAccess;
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE SetCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE SetCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE SetCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE SetUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE SetCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE SetMultiPort)
    Q_PROPERTY(int Channels READ Channels WRITE SetChannels)
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE SetChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE SetbSeries)

public:
    explicit TSetupSupporter(TComponent* owner);
    ~TSetupSupporter() override;

    const String& CompanyName() const { return companyName_; }
    void SetCompanyName(const String& v) { Change(companyName_, v); }
    const String& CardNameA() const { return cardNameA_; }
    void SetCardNameA(const String& v) { Change(cardNameA_, v); }
    const String& CardNameB() const { return cardNameB_; }
    void SetCardNameB(const String& v) { Change(cardNameB_, v); }
    bool UseCardNameB() const { return useCardNameB_; }
    void SetUseCardNameB(bool v) { Change(useCardNameB_, v); }
    const String& CallHow() const { return callHow_; }
    void SetCallHow(const String& v) { Change(callHow_, v); }
    bool MultiPort() const { return multiPort_; }
    void SetMultiPort(bool v) { Change(multiPort_, v); }
    int Channels() const { return channels_; }
    // 0 to 255; anything else is refused.
    void SetChannels(int v);
    bool ChangeButtons() const { return changeButtons_; }
    void SetChangeButtons(bool v) { Change(changeButtons_, v); }
    bool bSeries() const { return bSeries_; }
    void SetbSeries(bool v) { Change(bSeries_, v); }

    // The card's name as the titles and texts use it.
    String CardName() const { return useCardNameB_ ? cardNameB_ : cardNameA_; }
    QByteArray HelpDocument() const;
    String TechText() const;

    const TNotifyEvent& OnBeginCalib() const { return onBeginCalib_; }
    void SetOnBeginCalib(const TNotifyEvent& handler);
    TGetCardStringEvent OnGetCardString;
    TGetCalibStringEvent OnGetCalibString;
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent OnStartButtonClick;

    // The application's idle handler until the main window is up: unhooks
    // itself, then builds the title and the windows. Errors go to the
    // standard error report; the program carries on without them.
    void AppIdle(TObject* Sender, bool& Done);
    // Hides the window holding the button clicked.
    void CloseButtonClick(TObject* Sender);
    // The File menu's "Display ... Cards Installed": shows the list of
    // installed cards, not modally.
    void ShowPCIForm(TObject* Sender);

    // The places a calibration run reports to, in the order they were added.
    void AddCalibSet(const TCalibSet& set) { calibSets_.push_back(set); }
    const std::vector<TCalibSet>& CalibSets() const { return calibSets_; }
    // Writes a channel's result into every set's channel list, as item number
    // Channel: "Channel <n>", a tab, then the text. A list without that item
    // is an error.
    void ShowChannel(uint8_t Channel, const String& Text);
    // Ends the run; with ChangeButtons every start button becomes a Start
    // button again, running OnStartButtonClick.
    void RestoreButtons();

    bool Calibrating() const { return calibrating_; }
    void SetCalibrating(bool v);
    bool HelpPending() const { return helpPending_; }

    TLabel* HeaderLabel() const { return headerLabel_; }
    THelpForm* HelpForm() const { return helpForm_; }
    TTechForm* TechForm() const { return techForm_; }
    TPCIForm* PCIForm() const { return pciForm_; }

    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;
    void Notification(TComponent* removed) override;

protected:
    // Builds the list of installed cards (its window and the File menu's
    // entry for it) from what the driver library reports, and tells whether
    // any card answered.
    virtual bool BuildInstalledCards();
    // One tick of a calibration run: asks the program for every channel's
    // result and shows it; a total failure asks whether to try again. An
    // error inside a pass ends the run (the start buttons are restored, as
    // Cancel restores them) before it goes on to be reported.
    virtual void CalibrationPass();

private:
    void BuildSupport();
    void UpdateTickTimer();
    void TimerTick();
    void RunCalibrationPass();

    String companyName_;
    String cardNameA_;
    String cardNameB_;
    bool useCardNameB_ = false;
    String callHow_;
    bool multiPort_ = false;
    int channels_ = 8;
    bool changeButtons_ = true;
    bool bSeries_ = true;
    TNotifyEvent onBeginCalib_;

    String cardName_;  // taken once, when the windows are built
    bool helpPending_ = false;
    bool calibrating_ = false;
    std::unique_ptr<TTickWindow> tickWindow_;
    TLabel* headerLabel_ = nullptr;
    TPCIForm* pciForm_ = nullptr;  // the list of installed cards, once it exists
    THelpForm* helpForm_ = nullptr;
    TTechForm* techForm_ = nullptr;
    std::vector<TCalibSet> calibSets_;
};
