/*
 * Lays out a read-only text above a Close button in a fixed order: the controls are placed, the
 * client area is fitted to them, and only then are they centred and anchored.
 */
#include "TechForm.h"

#include "Button.h"
#include "FitClient.h"
#include "Memo.h"

TTechForm::TTechForm(TComponent* owner) : TForm(owner) {}

void TTechForm::Build(const String& text, const TNotifyEvent& closeClick)
{
    SetName(QStringLiteral("TechForm"));
    SetCaption(QStringLiteral("Technical Support"));
    SetFormStyle(fsStayOnTop);
    SetPosition(poDefaultPosOnly);

    TechMemo = new TMemo(this);
    TechMemo->SetName(QStringLiteral("TechMemo"));
    TechMemo->SetParent(this);
    TechMemo->SetBounds(8, 8, 305, 89);
    TechMemo->SetReadOnly(true);
    TechMemo->SetScrollBars(ssVertical);
    TechMemo->SetWordWrap(true);
    TechMemo->SetMemoText(text);

    CloseButton = new TButton(this);
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetParent(this);
    // The left edge of 165 is provisional; the button is centred once the client width is known.
    CloseButton->SetBounds(165, 105, 73, 25);
    CloseButton->SetCaption(QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->SetTabOrder(0);
    CloseButton->OnClick = closeClick;

    FitClientToControls(*this);

    // Anchored only after the fit, so that the fit does not itself stretch the memo.
    TechMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    CloseButton->SetLeft((ClientWidth() - CloseButton->Width()) / 2);
    CloseButton->SetAnchors(akBottom);
}
