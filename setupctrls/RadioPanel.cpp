#include "RadioPanel.h"

#include "TwoJumper.h"

TRadioPanel::TRadioPanel(TComponent* owner) : TCustomPanel(owner)
{
    SetAnchors(akLeft | akTop);
    // Naming a panel must never give it a caption.
    SetCaptionFromName(false);
    SetBevelOuter(bvNone);
    SetHeight(100);
    SetWidth(194);
    SetVisible(false);
}

void TRadioPanel::SetFinalAnchors(Tk::TAnchors a)
{
    if (!Change(finalAnchors_, a))
        return;
    if (finalAnchorsApplied_)
        SetAnchors(a);
}

void TRadioPanel::SelectJumper(TTwoJumper* jumper)
{
    bool changed = false;
    for (int i = 0, n = ControlCount(); i < n; ++i) {
        auto* j = ExactClass<TTwoJumper>(Controls(i));
        if (!j)
            continue;
        bool closed = j == jumper;
        if (j->Closed() != closed)
            changed = true;
        j->SetClosed(closed);
    }
    if (changed && OnRadioChange && !Destroying())
        OnRadioChange(jumper);
}

bool TRadioPanel::BindEvent(const String& event, const THandlerTable& handlers, const String& handler)
{
    return BindNotifyEvent(
               event, {{"OnRadioChange", &OnRadioChange}, {"OnActivate", &OnActivate}, {"OnDeactivate", &OnDeactivate}},
               handlers, handler) ||
           TCustomPanel::BindEvent(event, handlers, handler);
}

bool TRadioPanel::DeclaredDefault(const String& property, QVariant& value) const
{
    // A new panel starts without a bevel, but the declared default stays the
    // raised bevel of every panel: a layout states bvNone.
    if (property == QLatin1String("BevelOuter")) {
        int raised = bvRaised;
        value = QVariant(QMetaType::fromType<Tk::TBevelCut>(), &raised);
        return true;
    }
    return false;
}
