/*
 * Shows an empty titled window first, then fills it with a read-only memo above a button, fits the
 * client area around both and only then anchors them.
 */
#include "PCIForm.h"

#include "Button.h"
#include "FitClient.h"
#include "Memo.h"

TPCIForm::TPCIForm(TComponent* owner) : TForm(owner) {}

// Each call creates a new memo and button and overwrites both pointers, so call it once per form.
void TPCIForm::Build(const String& cardName, const TNotifyEvent& closeClick)
{
    SetName(QStringLiteral("PCIForm"));
    SetCaption(cardName + QStringLiteral(" Cards installed"));
    SetFormStyle(fsStayOnTop);
    SetPosition(poDefaultPosOnly);
    Show();

    PCIMemo = new TMemo(this);
    PCIMemo->SetName(QStringLiteral("PCIMemo"));
    PCIMemo->SetParent(this);
    // The memo ends at 8 + 89 = 97, so the button's top at 105 leaves an 8-pixel gap.
    PCIMemo->SetBounds(8, 8, 305, 89);
    TFont font = PCIMemo->Font();
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(10);
    font.Bold = true;
    PCIMemo->SetFont(font);
    PCIMemo->SetReadOnly(true);
    PCIMemo->SetScrollBars(ssVertical);
    PCIMemo->SetWordWrap(true);

    CloseButton = new TButton(this);
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetParent(this);
    // Centred on the window as it stands now, frame included; the fit below
    // shifts it with the memo and it is not centred again.
    CloseButton->SetBounds((Width() - 73) / 2, 105, 73, 25);
    CloseButton->SetCaption(QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->SetTabOrder(0);
    CloseButton->OnClick = closeClick;

    FitClientToControls(*this);

    // Set after the fit, so its resizing happens before these anchors tie the controls to the
    // edges.
    PCIMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    CloseButton->SetAnchors(akBottom);
}
