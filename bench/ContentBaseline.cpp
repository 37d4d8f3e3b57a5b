// The content-matched baseline for start-up figures: what the settings
// program shows at start-up, written the plain way with Qt alone, so that the
// program's own cost can be told apart from the cost of its content.
//
// It follows the program's order of events: a maximized main window "Setup"
// with the same menu bar (the same menus and items, the circles' entries
// checkable) and the same fonts, the card photograph decoded by libjpeg and
// drawn into a 400x400 panel in the middle of the window with the fourteen
// circles tinted over it and, at the first moment the loop runs dry after
// that window's first paint, the title across the top of the window and the
// help window built, the help document read into a QTextEdit. A precise
// 100 ms timer then shows the help window, centred on the main window.
//
// Three things come from outside Qt, each because the program has no other
// way to show that content and the point is to count the content, not a
// different way of producing it:
// - libjpeg decodes the photograph: Qt's own JPEG plug-in is another decoder
//   with its own cost; the program links libjpeg for this one picture.
// - toolkit/RtfReader.cpp reads the help document: Qt reads no RTF, so the
//   only reader of that format there is is the program's own, and the same
//   document must become the same text layout in the same widget.
// - The window icon, the program's 256x256 picture, is given to every window
//   as the program gives it: the window manager shows it, so it is content.
// Everything else (the windows, the circles' tint, the title, the order of
// events) is written here directly against Qt, with none of the program's
// code. The hidden parts of the program (the radio panels and their
// controls, the technical support window, the popups' machinery) are not
// shown at start-up and so are not here: they are the program's own.
//
// With VX_EXIT_AFTER_PAINT set it quits once the help window has painted,
// for profilers.
#include "RtfReader.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <csetjmp>
#include <functional>
#include <jpeglib.h>

namespace {
struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JumpOnError(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

// libjpeg straight into a 32-bit image, the form the window's backing store
// draws fastest.
QImage DecodeJpeg(const QByteArray& data)
{
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JumpOnError;
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// The help document the program composes for this card.
const char kHelpRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
    "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ORLIX VX-4800 Series Settings "
    "Program}\\par\\par\\fs24\r\n"
    "This program will help you configure the option jumpers and settings associated with this product. "
    "You should have the product in-hand when first using this program.\\par\\par\r\n"
    "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par\r\n"
    "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional "
    "features of the product family.\\par\\par\r\n"
    "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
    "controlling the hardware device. Run this settings program again once the card is installed. "
    "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
    "{\\cf3 calibration circles}.\\par\\par\r\n"
    "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
    "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. "
    "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par\r\n}";

// The circles on the photograph, in board pixels, with their menu titles;
// options circles are blue, the others yellow.
struct Circle {
    int x, y, w, h;
    const char* title;
    bool options;
};
const Circle kCircles[] = {
    {176, 84, 65, 25, "DAC Range", false},
    {144, 288, 57, 33, "Base Address", false},
    {336, 168, 41, 113, "&IRQ Level", false},
    {256, 84, 65, 25, "DAC Range", false},
    {256, 60, 65, 25, "DAC Range", false},
    {256, 16, 65, 25, "DAC Range", false},
    {176, 60, 65, 25, "DAC Range", false},
    {176, 16, 65, 25, "DAC Range", false},
    {88, 16, 65, 25, "DAC Range (CH1 && CH2)", false},
    {88, 64, 65, 25, "DAC Range (CH1 && CH2)", false},
    {8, 88, 49, 193, "Analog Outputs", true},
    {72, 344, 36, 57, "Power Connector", true},
    {344, 72, 57, 49, "Control and Status", true},
    {109, 342, 13, 21, "Power Source Select", false},
};

// The program's faces, named as installed: Liberation Sans narrowed to the
// measure of the bitmap face its layout was drawn with for the windows'
// text, DejaVu Sans for the title and the help window's heading. Glyphs sit
// on whole pixels, as the program draws them.
QFont Face(const char* family, int pixels, bool bold = false, int stretch = QFont::Unstretched)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStretch(stretch);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont WindowFont() { return Face("Liberation Sans", 11, false, 94); }

class Board : public QWidget {
public:
    Board(const QImage& photo, QWidget* parent) : QWidget(parent), photo_(photo)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(400, 400);
    }
    bool painted = false;
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(rect(), photo_);
        p.setPen(Qt::NoPen);
        for (const Circle& c : kCircles) {
            p.setBrush(c.options ? QColor(0, 0, 255, 48) : QColor(255, 255, 0, 48));
            p.drawEllipse(c.x, c.y, c.w, c.h);
        }
        if (!painted) {
            painted = true;
            onFirstPaint();
        }
    }

private:
    QImage photo_;
};

class Central : public QWidget {
public:
    using QWidget::QWidget;
    Board* board = nullptr;
    QLabel* title = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Centred on the window's outer size, frame and menu bar included,
        // where the program puts its photograph.
        const QSize outer = window()->frameGeometry().size();
        if (board)
            board->move((outer.width() - board->width()) / 2, (outer.height() - board->height()) / 2);
        if (title)
            title->setGeometry(0, 0, width(), title->sizeHint().height());
    }
};

// Quits the program once it has painted, when asked to.
class HelpWindow : public QWidget {
public:
    HelpWindow() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_ && qEnvironmentVariableIsSet("VX_EXIT_AFTER_PAINT"))
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
        painted_ = true;
    }

private:
    bool painted_ = false;
};

// The help window: heading, the document in a read-only rich-text box with
// a vertical scroll bar on light grey, and Start, scaled for the screen.
QWidget* BuildHelpWindow()
{
    auto* help = new HelpWindow;
    help->setFont(WindowFont());
    help->setWindowTitle(QStringLiteral("Instructions for Settings utility"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const double f = std::max(1.0, std::min(screen.height() / 450.0, screen.width() / 800.0));
    const int w = qRound(305 * f), h = qRound(138 * f);
    help->resize(w, h);

    auto* heading = new QLabel(QStringLiteral("How to use this program"), help);
    heading->setFont(Face("DejaVu Sans", 16, true));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setGeometry(0, 0, w, heading->sizeHint().height());

    auto* text = new QTextEdit(help);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, QColor(221, 221, 221));
    text->setPalette(palette);
    TRtfReader::Read(QByteArray(kHelpRtf), *text->document());
    text->moveCursor(QTextCursor::Start);
    text->setGeometry(0, 24, w, 73 + h - 138);

    auto* start = new QPushButton(QStringLiteral("Start"), help);
    start->setDefault(true);
    start->setGeometry((w - 173) / 2, h - 33, 173, 25);
    QObject::connect(start, &QPushButton::clicked, help, &QWidget::hide);
    return help;
}

QByteArray Resource(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    // The help document names Verdana; the program shows it in DejaVu Sans.
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Setup"));
    w.setFont(WindowFont());
    QPalette white = w.palette();
    white.setColor(QPalette::Window, Qt::white);
    w.setPalette(white);
    w.resize(879, 635);

    QMenuBar* bar = w.menuBar();
    bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &w, &QWidget::close);
    QMenu* settings = bar->addMenu(QStringLiteral("&Settings"));
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Help"));
    QStringList added;
    for (const Circle& c : kCircles) {
        const QString title = QString::fromLatin1(c.title);
        if (added.contains(title))
            continue;
        added << title;
        (c.options ? options : settings)->addAction(title)->setCheckable(true);
    }

    auto* central = new Central;
    central->setAutoFillBackground(true);
    w.setCentralWidget(central);
    central->board = new Board(DecodeJpeg(Resource(":/assets/board.jpg")), central);

    QWidget* help = nullptr;
    helpMenu->addAction(QStringLiteral("H&ow to use this program"), &w, [&] { help->show(); });
    helpMenu->addAction(QStringLiteral("&Technical Support"));

    // The loop may run dry before the main window is exposed: wake it once
    // more after the first paint, so that the idle moment counted follows it.
    central->board->onFirstPaint = [] { QTimer::singleShot(0, qApp, [] {}); };
    bool idleSeen = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [&] {
        if (idleSeen || !central->board->painted)
            return;
        idleSeen = true;
        central->title = new QLabel(QStringLiteral("VX-4800 Series Settings Program"), central);
        central->title->setFont(Face("DejaVu Sans", 24, true));
        central->title->setAlignment(Qt::AlignHCenter);
        central->title->setGeometry(0, 0, central->width(), central->title->sizeHint().height());
        central->title->show();
        help = BuildHelpWindow();
        QTimer::singleShot(100, Qt::PreciseTimer, help, [&] {
            help->move(w.geometry().center() - help->rect().center());
            help->show();
        });
    });
    w.showMaximized();
    const int rc = app.exec();
    delete help;
    return rc;
}
