// Canvas shapes keep inside their boxes; the JPEG loader decodes the
// photograph and turns corrupt data into an error instead of ending the
// process; the window icon's pixels are read only from a well-formed file.
#include "Canvas.h"
#include "Colors.h"
#include "IconPixels.h"
#include "Picture.h"
#include "TestSupport.h"

#include <QFile>
#include <QResource>
#include <QTemporaryFile>

#include <cstdio>
#include <jpeglib.h>

namespace {
// Pixels set by a shape drawn in red on white, as a set of (x, y).
std::vector<TPoint> Covered(const std::function<void(TCanvas&)>& draw, int size = 20)
{
    TBitmap b(size, size);
    b.Canvas().Brush.Color = clWhite;
    b.Canvas().FillRect({0, 0, size, size});
    b.Canvas().Pen.Color = clRed;
    b.Canvas().Brush.Color = clRed;
    draw(b.Canvas());
    std::vector<TPoint> out;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (b.Pixel(x, y) != clWhite)
                out.push_back({x, y});
    return out;
}

TRect Extent(const std::vector<TPoint>& pts)
{
    TRect r{1000, 1000, -1, -1};
    for (TPoint p : pts)
        r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X + 1), std::max(r.Bottom, p.Y + 1)};
    return r;
}

QByteArray Photo()
{
    QFile f(QStringLiteral(":/assets/board.jpg"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

TEST(CanvasTest, ShapesFillExactlyTheirBoxesRightAndBottomExclusive)
{
    EXPECT_EQ(Extent(Covered([](TCanvas& c) { c.Rectangle(2, 3, 12, 9); })), (TRect{2, 3, 12, 9}));
    EXPECT_EQ(Extent(Covered([](TCanvas& c) { c.RoundRect(1, 1, 17, 11, 5, 5); })), (TRect{1, 1, 17, 11}));
    EXPECT_EQ(Extent(Covered([](TCanvas& c) { c.Ellipse(8, 6, 14, 12); })), (TRect{8, 6, 14, 12}));
    // A rounded rectangle leaves its corners out; a rectangle does not.
    auto round = Covered([](TCanvas& c) { c.RoundRect(0, 0, 16, 10, 8, 8); });
    EXPECT_EQ(std::count(round.begin(), round.end(), TPoint{0, 0}), 0);
    EXPECT_EQ(std::count(round.begin(), round.end(), TPoint{8, 0}), 1);
}

// A pixel belongs to an ellipse when its centre lies inside or on it: a 6 by
// 6 circle (radius 3 about (3, 3)) leaves out exactly its four corner pixels,
// whose centres lie 3.54 from its centre, and keeps (1, 0) at 2.92.
TEST(CanvasTest, AnEllipseTakesThePixelsWhoseCentresItHolds)
{
    const std::vector<TPoint> covered = Covered([](TCanvas& c) { c.Ellipse(0, 0, 6, 6); }, 8);
    const char* const rows[] = {".####...", "######..", "######..", "######..",
                                "######..", ".####...", "........", "........"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(std::count(covered.begin(), covered.end(), TPoint{x, y}), rows[y][x] == '#' ? 1 : 0)
                << x << "," << y;
}

TEST(CanvasTest, PenOutlinesInsideTheBoxAndBrushFills)
{
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clYellow;
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(9, 9), clBlack);
    EXPECT_EQ(b.Pixel(5, 5), clYellow);
    c.Pen.Style = psClear;
    c.Brush.Color = clMaroon;
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(b.Pixel(0, 0), clMaroon);  // no outline with a clear pen
}

TEST(CanvasTest, PixelsAreBgrxInMemory)
{
    TBitmap b(1, 1);
    b.SetPixel(0, 0, 0x00332211);  // red 0x11, green 0x22, blue 0x33
    const uint8_t* p = b.ScanLine(0);
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    EXPECT_EQ(b.Pixel(0, 0), 0x00332211);
    EXPECT_EQ(ColorToRGB(clBtnFace) & 0xFF000000, 0);
}

TEST(JpegTest, DecodesThePhotographAt400By400)
{
    TJPEGImage jpeg;
    jpeg.LoadFromFile(QStringLiteral(":/assets/board.jpg"));
    EXPECT_EQ(jpeg.Width(), 400);
    EXPECT_EQ(jpeg.Height(), 400);
}

// A picture decoded ahead is the one a plain load gives, and only the next
// load of its path takes it; a picture that fails to decode ahead reports its
// error at that load, as a plain load would.
TEST(JpegTest, DecodedAheadIsWhatTheLoadGivesErrorsIncluded)
{
    const QString photo = QStringLiteral(":/assets/board.jpg");
    const QImage plain = DecodeJPEG(Photo());

    TJPEGImage::DecodeAhead(photo);
    TJPEGImage ahead, again;
    ahead.LoadFromFile(photo);
    again.LoadFromFile(photo);
    EXPECT_EQ(ahead.Image(), plain);
    EXPECT_EQ(again.Image(), plain);

    QTemporaryFile broken(QStringLiteral("XXXXXX.jpg"));
    ASSERT_TRUE(broken.open());
    broken.write(Photo().left(200));
    broken.close();
    TJPEGImage::DecodeAhead(broken.fileName());
    EXPECT_THROW(TJPEGImage().LoadFromFile(broken.fileName()), EJPEGError);
    EXPECT_THROW(TJPEGImage().LoadFromFile(broken.fileName()), EJPEGError);

    // A path that cannot be read is left to the load, which names it.
    TJPEGImage::DecodeAhead(QStringLiteral(":/no/such.jpg"));
    try {
        TJPEGImage().LoadFromFile(QStringLiteral(":/no/such.jpg"));
        ADD_FAILURE() << "a missing picture loaded";
    } catch (const EJPEGError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral(":/no/such.jpg")));
    }
}

namespace {
// The photograph as plain libjpeg gives it, three bytes a pixel, for
// checking the loader's own pixel format against.
std::vector<uint8_t> PhotoAsRgb(int& width, int& height)
{
    const QByteArray data = Photo();
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return rgb;
}
}  // namespace

TEST(JpegTest, EveryPixelIsTheDecodersOwnColourFullyOpaque)
{
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = PhotoAsRgb(width, height);
    const QImage image = DecodeJPEG(Photo());
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(width, height));
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            wrong += line[x] != qRgb(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(JpegTest, CorruptOrTruncatedDataIsAnErrorNamingTheFault)
{
    QByteArray photo = Photo();
    QByteArray garbage(2000, '\x5a');
    QByteArray badHeader = photo;
    badHeader[3] = '\x00';
    QByteArray mangledBody = photo;
    for (int i = 1000; i < 1400; ++i)
        mangledBody[i] = static_cast<char>(i * 37);
    for (const QByteArray& data :
         {QByteArray(), garbage, photo.left(photo.size() / 2), photo.left(200), badHeader, mangledBody}) {
        try {
            // A damaged body may still decode: then it must at least be whole.
            EXPECT_EQ(DecodeJPEG(data).width(), 400) << data.size();
        } catch (const EJPEGError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("JPEG error: ")) << e.what();
        }
    }
    EXPECT_THROW(DecodeJPEG(photo.left(photo.size() / 2)), EJPEGError);
    EXPECT_THROW(DecodeJPEG(garbage), EJPEGError);
}

// The window icon's pixels made at build time, and what is not such a file.
namespace {
QByteArray IconFile(quint32 width, quint32 height, qsizetype pixelBytes, const char* magic = "ARGB")
{
    QByteArray bytes(magic, 4);
    for (quint32 word : {width, height, 0u})
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    bytes.append(pixelBytes, '\x7f');
    return bytes;
}
std::optional<QImage> ReadIcon(const QByteArray& bytes)
{
    return IconPixels::Read(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}
}  // namespace

TEST(IconPixelsTest, ReadsTheSidesAndPixelsAndRefusesAnythingElse)
{
    const std::optional<QImage> good = ReadIcon(IconFile(3, 2, 3 * 2 * 4));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->size(), QSize(3, 2));
    EXPECT_EQ(good->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(good->pixel(2, 1), 0x7f7f7f7fu);

    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"empty", QByteArray()},
        {"header cut short", IconFile(3, 2, 0).left(10)},
        {"another magic", IconFile(3, 2, 24, "PNG\x89")},
        {"no width", IconFile(0, 2, 0)},
        {"no height", IconFile(3, 0, 0)},
        {"wider than an icon", IconFile(IconPixels::kMaxSide + 1, 1, (IconPixels::kMaxSide + 1) * 4)},
        {"sides that overflow", IconFile(0xFFFFFFFFu, 0xFFFFFFFFu, 16)},
        {"a pixel short", IconFile(3, 2, 3 * 2 * 4 - 4)},
        {"a byte too many", IconFile(3, 2, 3 * 2 * 4 + 1)},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(ReadIcon(c.bytes)) << c.what;
    EXPECT_FALSE(IconPixels::Read(nullptr, 40));
}

TEST(IconPixelsTest, PixelsOffTheirAlignmentAreCopied)
{
    const QByteArray file = IconFile(2, 2, 16);
    QByteArray shifted(1, '\0');
    shifted.append(file);
    const uchar* at = reinterpret_cast<const uchar*>(shifted.constData()) + 1;
    const std::optional<QImage> image = IconPixels::Read(at, file.size());
    ASSERT_TRUE(image);
    EXPECT_NE(image->constBits(), at + IconPixels::kHeaderBytes);
    EXPECT_EQ(*image, *ReadIcon(file));
}

TEST(IconPixelsTest, TheCompiledInIconIsItsPngInPremultipliedPixels)
{
    QResource resource(QStringLiteral(":/assets/icon.argb"));
    ASSERT_TRUE(resource.isValid());
    const std::optional<QImage> icon = IconPixels::Read(resource.data(), resource.size());
    ASSERT_TRUE(icon);
    // Read in place, not copied.
    EXPECT_EQ(icon->constBits(), resource.data() + IconPixels::kHeaderBytes);
    const QImage png(QStringLiteral(VX_ASSETS_DIR "/icon.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(*icon, png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
