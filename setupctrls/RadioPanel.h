// The hidden container of one card feature: its explanatory lines, its jumper
// drawings and input controls. A circle's popup takes the panel in and shows
// it; with RadioEnabled the panel's two-pin jumpers act as radio choices.
#pragma once

#include "WinControl.h"

class TTwoJumper;

class TRadioPanel : public TCustomPanel {
    Q_OBJECT
    Q_PROPERTY(bool RadioEnabled READ RadioEnabled WRITE SetRadioEnabled)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(int MemoHeight READ MemoHeight WRITE SetMemoHeight)
    Q_PROPERTY(Tk::TAnchors FinalAnchors READ FinalAnchors WRITE SetFinalAnchors)

public:
    explicit TRadioPanel(TComponent* owner);

    bool RadioEnabled() const { return radioEnabled_; }
    void SetRadioEnabled(bool v) { Change(radioEnabled_, v); }
    // Writing copies the strings; the caller keeps its own list.
    const QStringList& Lines() const { return lines_; }
    QStringList& Lines() { return lines_; }
    void SetLines(const QStringList& lines) { Change(lines_, lines); }
    int MemoHeight() const { return memoHeight_; }
    void SetMemoHeight(int v) { Change(memoHeight_, v); }
    Tk::TAnchors FinalAnchors() const { return finalAnchors_; }
    void SetFinalAnchors(Tk::TAnchors a);
    bool FinalAnchorsApplied() const { return finalAnchorsApplied_; }
    // Set by the popup once it has taken the panel and given it FinalAnchors.
    void SetFinalAnchorsApplied() { finalAnchorsApplied_ = true; }
    bool DesignHidden() const { return designHidden_; }

    // Closes jumper and opens the panel's other two-pin jumpers; tells
    // OnRadioChange when any of them changed.
    void SelectJumper(TTwoJumper* jumper);

    TNotifyEvent OnRadioChange;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    bool BindEvent(const String& event, const THandlerTable& handlers, const String& handler) override;
    bool DeclaredDefault(const String& property, QVariant& value) const override;

private:
    bool radioEnabled_ = false;
    QStringList lines_;
    int memoHeight_ = 58;
    bool designHidden_ = false;
    Tk::TAnchors finalAnchors_ = akLeft | akTop;
    bool finalAnchorsApplied_ = false;
};
