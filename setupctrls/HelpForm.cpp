#include "HelpForm.h"

#include "Application.h"
#include "BoardImage.h"
#include "Button.h"
#include "FitClient.h"
#include "Label.h"
#include "RichEdit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kDesignWidth = 305;
constexpr int kBottomMargin = 8;
constexpr TColor kHelpBackground = 0x00DDDDDD;
}  // namespace

double LargeScreenFactor(int screenWidth, int screenHeight)
{
    const double f = std::min(screenHeight / 450.0, screenWidth / 800.0);
    return f < 1.0 ? 1.0 : f;
}

int RoundHalfEven(double v)
{
    double whole = std::floor(v);
    const double frac = v - whole;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int>(whole);
}

THelpForm::THelpForm(TComponent* owner) : TForm(owner) {}

void THelpForm::Build(const QByteArray& helpRtf)
{
    SetName(QStringLiteral("HelpForm"));
    SetCaption(QStringLiteral("Instructions for Settings utility"));
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);

    HelpLabel = new TLabel(this);
    HelpLabel->SetName(QStringLiteral("HelpLabel"));
    HelpLabel->SetParent(this);
    HelpLabel->SetAlign(alTop);
    HelpLabel->SetAlignment(taCenter);
    HelpLabel->SetCaption(QStringLiteral("How to use this program"));
    TFont labelFont = HelpLabel->Font();
    labelFont.Name = QStringLiteral("Verdana");
    labelFont.SetSize(12);
    labelFont.Bold = true;
    HelpLabel->SetFont(labelFont);

    HelpRich = new TRichEdit(this);
    HelpRich->SetName(QStringLiteral("HelpRich"));
    HelpRich->SetParent(this);
    HelpRich->SetBounds(0, 24, kDesignWidth, 73);
    HelpRich->SetReadOnly(true);
    HelpRich->SetScrollBars(ssVertical);
    HelpRich->SetColor(kHelpBackground);
    HelpRich->LoadRtf(helpRtf);

    StartButton = new TButton(this);
    StartButton->SetName(QStringLiteral("StartButton"));
    StartButton->SetParent(this);
    StartButton->SetBounds(0, 105, 173, 25);
    StartButton->SetCaption(QStringLiteral("Start"));
    // Enter and Esc both start the sequence: the window has no other way out.
    StartButton->SetDefault(true);
    StartButton->SetCancel(true);
    StartButton->SetTabOrder(0);
    StartButton->OnClick = [this](TObject* sender) { StartButtonClick(sender); };

    SetClientWidth(kDesignWidth);
    FitClientToControls(*this);
    SetClientHeight(ClientHeight() + kBottomMargin);

    HelpRich->SetAnchors(akLeft | akTop | akRight | akBottom);
    StartButton->SetLeft((ClientWidth() - StartButton->Width()) / 2);
    StartButton->SetAnchors(akBottom);

    ScaleForScreen();
}

void THelpForm::ScaleForScreen()
{
    // Anchored controls follow the client area: the text grows, Start stays
    // centred at the same distance from the bottom.
    const TSize screen = Seams::ScreenSize();
    const double f = LargeScreenFactor(screen.Width, screen.Height);
    SetClientWidth(RoundHalfEven(ClientWidth() * f));
    SetClientHeight(RoundHalfEven(ClientHeight() * f));
}

void THelpForm::PrepareToShow()
{
    Polish();
    if (HelpRich)
        HelpRich->LayOutAhead();
    // The window itself too: making it converts the window icon into the
    // form the window system takes, a large buffer for a moment, which the
    // tick would otherwise do last, on top of everything else
    // (docs/PERFORMANCE.md has the figures).
    HandleNeeded();
}

void THelpForm::StartButtonClick(TObject*)
{
    Hide();
    TWinControl* main = Application ? Application->MainForm() : nullptr;
    if (!main)
        return;
    // Unlike the circles (AsBoard), the Start button takes a board of a
    // derived class too: all it asks of it is to start the sequence.
    for (int i = 0, n = main->ControlCount(); i < n; ++i)
        if (auto* board = dynamic_cast<TBoardImage*>(main->Controls(i))) {
            board->Perform(WM_STARTSEQUENCE, 0, 0);
            return;
        }
}
