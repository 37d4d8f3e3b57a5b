// Pictures: a graphic of some registered kind (here only JPEG) held by a
// picture object that tells its owner when its content changes.
#pragma once

#include "Types.h"

#include <QByteArray>
#include <QImage>
#include <memory>

// A decoded picture; a canvas draws its pixels (TCanvas::StretchDraw).
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { Change(transparent_, v); }
    // No graphic here carries a colour palette; the mark exists so owners can
    // clear it the way they would after realising one.
    void SetPaletteModified(bool v) { Change(paletteModified_, v); }
    virtual bool IsMetafileOrIcon() const { return false; }

    // The decoded pixels, 32 bits per pixel; null when empty.
    virtual const QImage& Image() const = 0;
    // Row y of the decoded pixels, Width() pixels of 32 bits.
    const uint8_t* ScanLine(int y) const { return Image().constScanLine(y); }

private:
    bool transparent_ = false;
    bool paletteModified_ = false;
};

class EJPEGError : public Exception {
public:
    using Exception::Exception;
};

// A JPEG decoded by libjpeg. Corrupt or truncated data raises EJPEGError with
// the decoder's own description; the process never exits.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;
    void LoadFromFile(const QString& path);  // Qt resource paths work too
    // Reads the picture at path and starts decoding it on a second thread;
    // the next LoadFromFile of that path takes the result (or its error)
    // instead of decoding again. For a picture the program is sure to show,
    // so its decoding overlaps work that waits on the display.
    static void DecodeAhead(const QString& path);

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }
    const QImage& Image() const override { return image_; }

private:
    QImage image_;
};

// Decodes JPEG data to a Format_RGB32 image; throws EJPEGError.
QImage DecodeJPEG(const QByteArray& data);

class TPicture {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> g);
    void Assign(const TPicture& other);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // Loads a file by its extension; only .jpg/.jpeg are registered.
    void LoadFromFile(const QString& path);

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    std::unique_ptr<TGraphic> graphic_;
};
