// The panel that shows the card's photograph. It keeps itself centred in the
// window that holds it, remembers where it stood before it first moved (the
// popups place themselves from that), names the menu the circles extend and
// the circle where the guided sequence starts.
#pragma once

#include "Picture.h"
#include "WinControl.h"

class TBoardHighlight;
class TMainMenu;

// The private message that starts the guided sequence.
constexpr unsigned WM_STARTSEQUENCE = 0x04A2;

class TBoardImage : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool CenterOnForm READ CenterOnForm WRITE SetCenterOnForm)
    Q_PROPERTY(bool Scale READ Scale WRITE SetScale)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(QString Picture READ PictureSource WRITE SetPictureSource)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TBoardImage(TComponent* owner);

    TBoardHighlight* First() const { return first_; }
    void SetFirst(TBoardHighlight* h) { Change(first_, h); }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* m) { Change(menu_, m); }

    bool CenterOnForm() const { return centerOnForm_; }
    void SetCenterOnForm(bool v);
    bool Scale() const { return scale_; }
    void SetScale(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Unconditional: a picture is copied whole, never compared.
    void SetPicture(const TPicture& p) { picture_.Assign(p); }
    // The stored layout names the photograph by its resource or file path.
    QString PictureSource() const { return pictureSource_; }
    void SetPictureSource(const QString& source);

    double AspectRatio() const { return aspectRatio_; }
    int OriginLeft() const { return originLeft_; }
    int OriginTop() const { return originTop_; }
    bool Painting() const { return painting_; }

    TRect PictureRect() const;
    void RefreshPicture();
    // Opens and pins the popup of First, as a visit with a click would.
    void StartSequence();
    // Records the origin once, then follows the parent's outer size.
    void CenterNow();

    bool IsReference(const String& property) const override;
    void SetReference(const String& property, TComponent* target) override;
    void Notification(TComponent* removed) override;
    void Loaded() override;

protected:
    // The circles take the keyboard focus in the order of the layout.
    bool DrawnControlsInReadingOrder() const override { return false; }
    // Centring moves the panel, which cannot happen inside its own drawing.
    void BeforePaint() override;
    void Paint() override;
    intptr_t WndProc(unsigned msg, intptr_t wparam, intptr_t lparam) override;
    void ParentResized() override;
    void Shown() override;

private:
    TPicture picture_;
    QString pictureSource_;
    TBoardHighlight* first_ = nullptr;
    TMainMenu* menu_ = nullptr;
    bool centerOnForm_ = true;
    bool scale_ = true;
    bool autoSize_ = true;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    double aspectRatio_ = 1.0;
    int originLeft_ = 0, originTop_ = 0;
    bool originRecorded_ = false;
    bool painting_ = false;
    bool opaque_ = false;
};

// The board p is, known by its exact class as the circles know it: a board
// and its circles work together only as exactly these classes, and a class
// derived from either is some other control. None for anything else.
TBoardImage* AsBoard(TObject* p);
