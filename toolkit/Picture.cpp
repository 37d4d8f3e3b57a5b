#include "Picture.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <future>
#include <jpeglib.h>

namespace {
// libjpeg's default error handler ends the process; this one jumps back to
// the decoder with the message instead.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings are counted, not printed: a truncated stream only warns.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        cinfo->err->num_warnings++;
}

// Everything that must survive the longjmp lives outside the setjmp frame.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    QImage image;
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

bool Decode(Decoder& d, const QByteArray& data)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    // Decoded straight into the image's own 32-bit pixels, 0xffRRGGBB in
    // memory order (libjpeg-turbo sets the fourth byte to 0xff).
    d.cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&d.cinfo);
    const auto w = static_cast<int>(d.cinfo.output_width);
    const auto h = static_cast<int>(d.cinfo.output_height);
    // A few bytes of header can claim any size; pictures here are small, so
    // refuse anything past 16 million pixels rather than allocate for it.
    if (w <= 0 || h <= 0 || d.cinfo.output_components != 4 || static_cast<qint64>(w) * h > (1 << 24)) {
        std::snprintf(d.err.message, sizeof d.err.message, "Unsupported JPEG image of %dx%d pixels", w, h);
        return false;
    }
    d.image = QImage(w, h, QImage::Format_RGB32);
    if (d.image.isNull()) {
        std::snprintf(d.err.message, sizeof d.err.message, "No memory for a JPEG image of %dx%d pixels", w, h);
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW rows[1] = {d.image.scanLine(static_cast<int>(d.cinfo.output_scanline))};
        jpeg_read_scanlines(&d.cinfo, rows, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}
}  // namespace

QImage DecodeJPEG(const QByteArray& data)
{
    if (data.isEmpty())
        throw EJPEGError(QStringLiteral("JPEG error: the data is empty"));
    Decoder d;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = OnError;
    d.err.pub.emit_message = OnMessage;
    d.err.message[0] = '\0';
    if (!Decode(d, data))
        throw EJPEGError(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(d.err.message)));
    // A truncated stream decodes with grey filler and only a warning; treat it
    // as the corrupt file it is.
    if (d.err.pub.num_warnings > 0)
        throw EJPEGError(QStringLiteral("JPEG error: the data is truncated or corrupt"));
    return d.image;
}

namespace {
QImage ReadAndDecode(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EJPEGError(QStringLiteral("Cannot open the picture %1").arg(path));
    return DecodeJPEG(f.readAll());
}

// The one picture being decoded ahead, until a load takes it.
struct TDecodingAhead {
    QString path;
    std::future<QImage> image;
};

TDecodingAhead& DecodingAhead()
{
    static TDecodingAhead ahead;
    return ahead;
}
}  // namespace

void TJPEGImage::DecodeAhead(const QString& path)
{
    TDecodingAhead& ahead = DecodingAhead();
    if (ahead.image.valid())
        return;
    // Read here: the file object belongs to the calling thread, and the
    // second thread only decodes (Qt takes the first thread that makes one
    // of its objects for the program's main thread). A picture that cannot
    // be read is left to the load, which reports it.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    ahead.path = path;
    ahead.image = std::async(std::launch::async, [data = f.readAll()] { return DecodeJPEG(data); });
}

void TJPEGImage::LoadFromFile(const QString& path)
{
    if (TDecodingAhead& ahead = DecodingAhead(); ahead.image.valid() && ahead.path == path) {
        image_ = ahead.image.get();  // rethrows the decoder's error
        return;
    }
    image_ = ReadAndDecode(path);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> g)
{
    // Unconditional: a graphic handed over is never the one the picture owns.
    graphic_ = std::move(g);
    Changed();
}

void TPicture::Assign(const TPicture& other)
{
    graphic_ = other.graphic_ ? other.graphic_->Clone() : nullptr;
    Changed();
}

void TPicture::LoadFromFile(const QString& path)
{
    QString lower = path.toLower();
    if (!lower.endsWith(QLatin1String(".jpg")) && !lower.endsWith(QLatin1String(".jpeg")))
        throw Exception(QStringLiteral("Unknown picture file extension: %1").arg(path));
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromFile(path);
    SetGraphic(std::move(jpeg));
}
