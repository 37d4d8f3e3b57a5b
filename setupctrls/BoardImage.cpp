/*
 * Draws a board's photograph on a panel and keeps the panel centred in its parent. Property
 * setters and the picture's change handler lead to RefreshPicture, which settles size and opacity
 * and asks for a repaint; Paint then relies on opaque_ and PictureRect. CenterNow runs when the
 * panel is shown, when the parent resizes and before a paint, and records the original position
 * before its first move. The start message plays a visit to the first circle, whose own handlers
 * open and pin its popup.
 */
#include "BoardImage.h"

#include "BoardHighlight.h"
#include "Canvas.h"
#include "MainMenu.h"

TBoardImage::TBoardImage(TComponent* owner) : TWinControl(owner)
{
    SetBounds(Left(), Top(), 105, 105);
    aspectRatio_ = 1.0;
    picture_.OnChange = [this] { RefreshPicture(); };
}

void TBoardImage::SetCenter(bool v)
{
    if (!Change(center_, v))
        return;
    RefreshPicture();
}

void TBoardImage::SetStretch(bool v)
{
    if (!Change(stretch_, v))
        return;
    RefreshPicture();
}

void TBoardImage::SetScale(bool v)
{
    if (!Change(scale_, v))
        return;
    RefreshPicture();
}

void TBoardImage::SetTransparent(bool v)
{
    if (!Change(transparent_, v))
        return;
    RefreshPicture();
}

void TBoardImage::SetCenterOnForm(bool v)
{
    if (!Change(centerOnForm_, v))
        return;
    // Repainting is enough, since BeforePaint runs CenterNow. Turning centring off leaves the
    // panel where it stands and does not return it to its origin.
    Invalidate();
}

void TBoardImage::SetAutoSize(bool v)
{
    if (!Change(autoSize_, v))
        return;
    // The platform's automatic sizing: the panel takes the picture's size.
    if (v && picture_.Width() > 0 && picture_.Height() > 0) {
        int w = Width(), h = Height();
        // Alignment to the left or right takes only the picture's width, to the top or bottom only
        // its height.
        if (Align() == alNone || Align() == alLeft || Align() == alRight)
            w = picture_.Width();
        if (Align() == alNone || Align() == alTop || Align() == alBottom)
            h = picture_.Height();
        SetBounds(Left(), Top(), w, h);
    }
}

void TBoardImage::SetPictureSource(const QString& source)
{
    const QString previous = pictureSource_;
    if (!Change(pictureSource_, source))
        return;
    // Loading into a local picture leaves picture_ untouched if the file cannot be read, so only
    // the path needs putting back.
    TPicture loaded;
    try {
        loaded.LoadFromFile(source);  // throws with the decoder's message
    } catch (...) {
        pictureSource_ = previous;  // a picture that cannot be read changes nothing
        throw;
    }
    SetPicture(loaded);
}

// Paint draws into this rectangle and the circles blend their looks from it, so both must get the
// same answer. A centred picture larger than the panel starts at a negative offset: 205 pixels in
// a width of 105 begin at -50.
TRect TBoardImage::PictureRect() const
{
    if (stretch_)
        return ClientRect();
    if (center_)
        return Bounds((Width() - picture_.Width()) / 2, (Height() - picture_.Height()) / 2, picture_.Width(),
                      picture_.Height());
    return {0, 0, picture_.Width(), picture_.Height()};
}

void TBoardImage::RefreshPicture()
{
    int pw = picture_.Width(), ph = picture_.Height();
    // Height over width: 800 by 600 gives 0.75. An empty picture keeps the last ratio.
    if (pw > 0 && ph > 0)
        aspectRatio_ = static_cast<double>(ph) / pw;
    // Resizing comes before the opacity test below, which compares the picture with the panel's
    // size.
    if (autoSize_ && pw > 0 && ph > 0)
        SetBounds(Left(), Top(), pw, ph);
    if (TGraphic* g = picture_.Graphic()) {
        if (!g->IsMetafileOrIcon())
            g->SetTransparent(transparent_);
        opaque_ = !g->Transparent() && (stretch_ || (g->Width() >= Width() && g->Height() >= Height()));
        // No graphic here has a colour palette to realise.
        g->SetPaletteModified(false);
    } else {
        opaque_ = false;
    }
    // A picture covering the whole panel leaves nothing to clear before
    // each paint.
    SetOpaque(opaque_);
    // A change reported while Paint is drawing must not ask for yet another paint.
    if (!painting_)
        Invalidate();
}

void TBoardImage::CenterNow()
{
    // Recorded even when centring is off or there is no parent, because the popups are placed from
    // it.
    if (!originRecorded_) {
        originLeft_ = Left();
        originTop_ = Top();
        originRecorded_ = true;
    }
    if (!centerOnForm_ || !Parent())
        return;
    // The parent's outer size: a window's frame, title and menu bar included.
    int pw = Parent()->Width(), ph = Parent()->Height();
    // A 105 by 105 panel in an 800 by 600 parent goes to 347, 247.
    SetBounds((pw - Width()) / 2, (ph - Height()) / 2, Width(), Height());
}

void TBoardImage::ParentResized()
{
    // Centring moves the panel, which Qt cannot honour from inside its own
    // paint; so it happens whenever the parent's size changes, before painting.
    if (originRecorded_ || (Parent() && Parent()->Showing()))
        CenterNow();
}

void TBoardImage::Loaded()
{
    TWinControl::Loaded();
    RefreshPicture();
}

void TBoardImage::Shown() { CenterNow(); }

void TBoardImage::BeforePaint() { CenterNow(); }

void TBoardImage::Paint()
{
    bool was = painting_;
    painting_ = true;
    // Puts the earlier value back on every way out, an exception included, so a nested paint does
    // not clear the flag for the outer one.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{painting_, was};
    TCanvas& c = *Canvas();
    if (!opaque_) {
        c.Brush.Color = Color();
        c.FillRect(ClientRect());
    }
    if (TGraphic* g = picture_.Graphic())
        c.StretchDraw(PictureRect(), *g);
}

void TBoardImage::StartSequence()
{
    if (!first_)
        return;
    first_->Perform(CM_MOUSEENTER, 0, 0);
    // The click must come before the leave: it pins the popup, and leaving closes an unpinned one
    // unless the pointer is inside it.
    first_->Click();
    first_->Perform(CM_MOUSELEAVE, 0, 0);
}

intptr_t TBoardImage::WndProc(unsigned msg, intptr_t wparam, intptr_t lparam)
{
    if (msg == WM_STARTSEQUENCE) {
        StartSequence();
        return 0;
    }
    return TWinControl::WndProc(msg, wparam, lparam);
}

// Names accepted here must match those SetReference handles.
bool TBoardImage::IsReference(const String& property) const
{
    return property == QLatin1String("First") || property == QLatin1String("Menu") ||
           TWinControl::IsReference(property);
}

void TBoardImage::SetReference(const String& property, TComponent* target)
{
    if (property == QLatin1String("First")) {
        auto* h = AsCircle(target);
        if (!h)
            throw Exception(QStringLiteral("%1 is not a highlight circle").arg(target->Name()));
        SetFirst(h);
    } else if (property == QLatin1String("Menu")) {
        auto* m = dynamic_cast<TMainMenu*>(target);
        if (!m)
            throw Exception(QStringLiteral("%1 is not a main menu").arg(target->Name()));
        SetMenu(m);
    } else {
        TWinControl::SetReference(property, target);
    }
}

void TBoardImage::Notification(TComponent* removed)
{
    // Drops the pointers to a component that is going away, so StartSequence and the circles do
    // not reach a dead object.
    if (removed == first_)
        first_ = nullptr;
    if (removed == menu_)
        menu_ = nullptr;
}

TBoardImage* AsBoard(TObject* p) { return ExactClass<TBoardImage>(p); }
