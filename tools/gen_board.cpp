// gen_board: draws the stand-in photograph of the ORLIX VX-4800 analog-output
// card that the settings window shows, and optionally the application icon.
//
//   gen_board OUTPUT.jpg [--layout LAYOUT.json] [--icon ICON.png] [--icon-theme DIR]
//
// --layout names the main window's stored layout, by default the project's
// assets/MainForm.json; the highlighted areas are its circles' rectangles.
//
// --icon-theme writes the icon into DIR as an icon theme lays it out
// (hicolor/NxN/apps/vx4800-settings.png for each size desktops ask for, and
// hicolor/scalable/apps/vx4800-settings.svg from the same drawing), for the
// package to install.
//
// The settings window circles jumper blocks and connectors using the
// rectangles its stored layout gives its circles, in image coordinates. The
// generator reads them from that layout, the one place they stand: every
// highlighted part is drawn centred inside its rectangle and nothing else may
// intrude there; everything else on the card is decoration placed around
// them.
//
// To read as a photograph rather than a diagram, the card is rendered at twice
// the final size with soft shadows, reduced, then lit unevenly, softened and
// given a little sensor grain. A fixed seed keeps the committed asset
// reproducible byte for byte.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringList>
#include <QSvgGenerator>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kOutSize = 400;
// Shadow offsets are multiplied by this, but the blur radii passed in compose are in canvas pixels
// and have to be changed along with it.
constexpr int kSuper = 2;  // drawing resolution relative to the output
constexpr int kCanvasSize = kOutSize * kSuper;
// One generator feeds the whole picture, so adding, dropping or reordering any random draw changes
// what comes after it, even with the same seed.
constexpr std::uint32_t kSeed = 0x4800;
constexpr int kJpegQuality = 90;
// The icon's drawing functions use coordinates in this square; other sizes are reached by scaling
// the painter.
constexpr int kIconSize = 256;  // the size the icon is drawn at
// Sizes desktops ask an icon theme for: menus and panels, launchers, the
// software centre's listing and its details page.
constexpr std::array<int, 7> kThemeIconSizes{16, 24, 32, 48, 64, 128, 256};
constexpr const char* kIconName = "vx4800-settings";

// ---------------------------------------------------------------------------
// Areas the settings window highlights (output pixels: left, top, width,
// height), read from its stored layout by the circles' titles

struct HighlightedAreas {
    // Element i is drawn and labelled as channel i + 3, so the order of the circles in the layout
    // decides the numbers on the card.
    std::vector<QRectF> dacRange;  // "DAC Range": channels 3..8, in layout order
    std::vector<QRectF> channelRange;  // "DAC Range (CH1 && CH2)": channels 1 and 2
    QRectF analogOut;
    QRectF baseAddress;
    QRectF irq;
    QRectF powerIn;
    QRectF control;
    QRectF jp32;
};

// The one writable copy of the areas. main fills it before renderBoard, because the Scene's Layout
// copies the rectangles when it is constructed and the drawing functions read them later.
HighlightedAreas& areaStore()
{
    static HighlightedAreas areas;
    return areas;
}

// The read-only view for the drawing code; before the layout has been read it holds empty
// rectangles.
const HighlightedAreas& areas() { return areaStore(); }

// Every circle of the layout's tree, by title, in layout order. A circle the
// layout gives no size keeps the size a new circle has.
void collectCircles(const QJsonObject& node, std::map<QString, std::vector<QRectF>>& byTitle)
{
    constexpr int kNewCircleSize = 65;
    // The node is recorded before its children are visited, which gives layout order. A missing
    // Left or Top counts as 0.
    if (node.value(QStringLiteral("class")).toString() == QLatin1String("TBoardHighlight"))
        byTitle[node.value(QStringLiteral("Title")).toString()].push_back(
            QRectF(node.value(QStringLiteral("Left")).toInt(), node.value(QStringLiteral("Top")).toInt(),
                   node.value(QStringLiteral("Width")).toInt(kNewCircleSize),
                   node.value(QStringLiteral("Height")).toInt(kNewCircleSize)));
    // A node without children yields an empty array here, which ends the recursion.
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        collectCircles(child.toObject(), byTitle);
}

// Returns false for an unreadable file, for text that is not a JSON object and for a wrong number
// of circles under any of the titles. In the last case out has still been filled, so the caller
// must go by the result.
bool readHighlightedAreas(const QString& layoutPath, HighlightedAreas& out)
{
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the layout %s\n", qPrintable(layoutPath));
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(layoutPath), qPrintable(error.errorString()));
        return false;
    }
    std::map<QString, std::vector<QRectF>> byTitle;
    collectCircles(doc.object(), byTitle);
    // Cleared by the lambda below instead of returning at once, so one run reports each title
    // whose count is wrong.
    bool complete = true;
    auto circles = [&](const char* title, std::size_t count) {
        // The map's operator[] creates an empty list for an unknown title, which is then reported
        // as 0 circles.
        const std::vector<QRectF>& found = byTitle[QString::fromLatin1(title)];
        if (found.size() != count) {
            std::fprintf(stderr, "%s: %zu circles titled \"%s\", expected %zu\n", qPrintable(layoutPath), found.size(),
                         title, count);
            complete = false;
        }
        return found;
    };
    auto circle = [&](const char* title) {
        const std::vector<QRectF> found = circles(title, 1);
        // With no circle of that title the area is an empty rectangle; with several, the first one
        // counts. Both have already marked the result incomplete.
        return found.empty() ? QRectF() : found.front();
    };
    out.dacRange = circles("DAC Range", 6);
    // Titles are compared exactly as the layout stores them, including the doubled ampersand here
    // and the single one in the IRQ title.
    out.channelRange = circles("DAC Range (CH1 && CH2)", 2);
    out.analogOut = circle("Analog Outputs");
    out.baseAddress = circle("Base Address");
    out.irq = circle("&IRQ Level");
    out.powerIn = circle("Power Connector");
    out.control = circle("Control and Status");
    out.jp32 = circle("Power Source Select");
    return complete;
}

// One flat list for the code that treats the areas alike: the copper clip and the intrusion check.
// A complete layout gives 6 + 2 + 6 = 14 rectangles.
std::vector<QRectF> highlightedAreas()
{
    const HighlightedAreas& a = areas();
    std::vector<QRectF> all(a.dacRange.begin(), a.dacRange.end());
    all.insert(all.end(), a.channelRange.begin(), a.channelRange.end());
    all.insert(all.end(), {a.analogOut, a.baseAddress, a.irq, a.powerIn, a.control, a.jp32});
    return all;
}

// ---------------------------------------------------------------------------
// Colours

QColor mix(const QColor& a, const QColor& b, double t)
{
    // t = 0 gives a and t = 1 gives b, alpha included. Copper mixed 0.62 towards mask, as the
    // ground fill uses it, has red 66 + (26 - 66) * 0.62 = 41.2, stored as 41.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

namespace colour {
const QColor mask(26, 92, 54);
const QColor copper(66, 146, 78);  // copper seen through the mask
const QColor viaHole(16, 52, 32);
const QColor silk(236, 238, 226);
const QColor plastic(30, 30, 32);
const QColor cavity(10, 10, 11);
const QColor tinLight(238, 238, 232);
const QColor tinDark(128, 130, 128);
const QColor goldLight(255, 238, 170);
const QColor goldMid(214, 170, 76);
const QColor goldDark(112, 78, 28);
const QColor shunt(182, 34, 32);
// The alpha of 190 lets some of the package show through the printed text.
const QColor marking(150, 150, 148, 190);
const QColor nylon(222, 216, 196);
}  // namespace colour

// ---------------------------------------------------------------------------
// Deterministic random numbers. The mapping from the generator's output to
// numbers is done here rather than with the standard distributions, whose
// results differ between standard libraries.

class Rng {
public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}

    // The generator gives 32 bits; dividing by 2 to the 32nd maps them to 0 inclusive up to 1
    // exclusive.
    double uniform() { return gen_() / 4294967296.0; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double p) { return uniform() < p; }
    // Gives 0 to n - 1, for n of at least 1: a draw of 0.7 with n = 3 gives int(2.1) = 2. The min
    // keeps the result in range should the product round up to n.
    int below(int n) { return std::min(n - 1, int(uniform() * n)); }

    double normal()
    {
        // The Box-Muller transform needs a logarithm, and log(0) is infinite, so u1 has a floor.
        // The two draws stand in separate statements to fix their order, and one call uses exactly
        // two.
        const double u1 = std::max(uniform(), 1e-12);
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::mt19937 gen_;
};

// ---------------------------------------------------------------------------
// Bookkeeping of occupied board space, so that layout edits cannot creep into
// the highlighted areas unnoticed.

class Layout {
public:
    // Copies the areas now; a later change to areaStore would not reach the checks.
    Layout() : keepouts_(highlightedAreas()) {}

    // Parts get the ground fill cleared around them by clearFillAroundParts, while labels merely
    // occupy space for isFree and report.
    enum class Kind { Part, Label };

    // Records without checking; conflicts come out in report, once the whole card has been laid
    // out.
    void claim(const QRectF& r, const QString& what, Kind kind = Kind::Part) { claims_.push_back({r, what, kind}); }

    std::vector<QRectF> parts() const
    {
        std::vector<QRectF> out;
        for (const Claim& c : claims_)
            if (c.kind == Kind::Part)
                out.push_back(c.rect);
        return out;
    }

    // Tests against the claims made so far, so a caller that fills gaps has to run after the parts
    // and labels are placed.
    bool isFree(const QRectF& r) const
    {
        auto hits = [&r](const QRectF& o) { return overlaps(r, o); };
        return std::none_of(keepouts_.begin(), keepouts_.end(), hits) &&
               std::none_of(claims_.begin(), claims_.end(), [&hits](const Claim& c) { return hits(c.rect); });
    }

    // Prints every conflict; returns how many parts intrude on highlighted areas.
    int report() const
    {
        // The count ignores the claim's kind, so a label in a highlighted area counts like a part,
        // and a claim that touches two areas counts twice. Overlaps between claims are printed but
        // not counted.
        int intrusions = 0;
        for (std::size_t i = 0; i < claims_.size(); ++i) {
            for (const QRectF& k : keepouts_) {
                if (overlaps(claims_[i].rect, k)) {
                    std::fprintf(stderr, "error: %s lies in a highlighted area\n", qPrintable(claims_[i].what));
                    ++intrusions;
                }
            }
            // Starting at i + 1 compares each pair once and no claim with itself.
            for (std::size_t j = i + 1; j < claims_.size(); ++j) {
                if (overlaps(claims_[i].rect, claims_[j].rect))
                    std::fprintf(stderr, "warning: %s overlaps %s\n", qPrintable(claims_[i].what),
                                 qPrintable(claims_[j].what));
            }
        }
        return intrusions;
    }

private:
    struct Claim {
        QRectF rect;
        QString what;
        Kind kind;
    };

    static bool overlaps(const QRectF& a, const QRectF& b)
    {
        // Neighbours that merely touch do not overlap: one ending at x 100 and one starting there
        // share a width of 0. The 0.01 also forgives rounding.
        const QRectF i = a.intersected(b);
        return i.width() > 0.01 && i.height() > 0.01;
    }

    std::vector<QRectF> keepouts_;
    std::vector<Claim> claims_;
};

// ---------------------------------------------------------------------------
// Drawing surfaces. Copper, silkscreen, low parts and tall parts live on
// separate layers so they can be drawn in any order and so each kind of part
// can throw a shadow of its own length.

QImage transparentLayer()
{
    QImage img(kCanvasSize, kCanvasSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the layer has to be cleared before anything is painted
    // on it.
    img.fill(Qt::transparent);
    return img;
}

void setUpPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(kSuper, kSuper);  // draw in output pixels
}

// Owns the layers, their painters and the shared random and space bookkeeping for one rendering.
// The images are declared before the painters because members are destroyed in reverse order, and
// a painter must not outlive the image it paints on.
struct Scene {
    Scene()
        : boardImage(kCanvasSize, kCanvasSize, QImage::Format_RGB32),
          copperImage(transparentLayer()),
          silkImage(transparentLayer()),
          flatImage(transparentLayer()),
          tallImage(transparentLayer())
    {
        boardImage.fill(colour::mask);
        board.begin(&boardImage);
        copper.begin(&copperImage);
        silk.begin(&silkImage);
        flat.begin(&flatImage);
        tall.begin(&tallImage);
        for (QPainter* p : {&board, &copper, &silk, &flat, &tall})
            setUpPainter(*p);
    }

    // Has to run before compose reads the layers, so that no painter is still active on an image
    // being copied or drawn.
    void finish()
    {
        for (QPainter* p : {&board, &copper, &silk, &flat, &tall})
            p->end();
    }

    QImage boardImage;  // solder mask over the ground fill
    QImage copperImage;  // tracks, vias and plated holes, with their clearances
    QImage silkImage;
    QImage flatImage;  // chips, passives: barely any shadow
    QImage tallImage;  // connectors, shunts, capacitors
    QPainter board;
    QPainter copper;
    QPainter silk;
    QPainter flat;
    QPainter tall;
    // Shared by the fan-out, shunt positions, vias, texture, dust and grain; the order in which
    // those steps run is therefore part of the result.
    Rng rng{kSeed};
    Layout layout;
};

// ---------------------------------------------------------------------------
// Small geometry helpers

QRectF centredRect(QPointF c, double w, double h) { return {c.x() - w / 2, c.y() - h / 2, w, h}; }

// A grid of pin positions, e.g. a 2x3 header.
struct PinGrid {
    QPointF centre;
    int cols = 1;
    int rows = 1;
    double pitchX = 10;
    double pitchY = 10;

    QPointF at(int col, int row) const
    {
        // Counts from the middle of the grid: three columns at pitch 10 lie at -10, 0 and 10 from
        // the centre, two rows at -5 and 5.
        return centre + QPointF((col - (cols - 1) / 2.0) * pitchX, (row - (rows - 1) / 2.0) * pitchY);
    }
    // Reaches half a pitch beyond the outer pins, so 3 by 2 pins at pitch 10 have a body of 30 by
    // 20.
    QRectF body() const { return centredRect(centre, cols * pitchX, rows * pitchY); }
    // Pins and sockets are sized by the tighter direction so that neighbours cannot run into each
    // other.
    double minPitch() const { return std::min(pitchX, pitchY); }
};

// ---------------------------------------------------------------------------
// Text. Glyphs are filled as outlines so that fractional sizes scale exactly.

QRectF drawText(QPainter& p, const QString& text, QPointF centre, double size, const QColor& c, bool bold = true,
                double angle = 0)
{
    // Outlines are made at this one size and then scaled by the painter, so the shape of a text
    // does not depend on how large it is printed.
    constexpr int kDesignSize = 64;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kDesignSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The box of the ink itself, without side bearings or baseline, so a text is centred by what
    // is seen of it. The size argument is the font's pixel size, not the height of this box.
    const QRectF ink = path.boundingRect();
    const double s = size / kDesignSize;

    p.save();
    // The painter applies these to the path from the last to the first: the ink's centre goes to
    // the origin, then scaling, rotation, and the move to centre.
    p.translate(centre);
    p.rotate(angle);
    p.scale(s, s);
    p.translate(-ink.center());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();

    // The returned box is exact for multiples of 90 degrees. An angle of -90 gives 90, above 45,
    // so width and height are swapped; 180 gives 0 and they stay.
    const bool sideways = std::fmod(std::abs(angle), 180.0) > 45.0;
    return sideways ? centredRect(centre, ink.height() * s, ink.width() * s)
                    : centredRect(centre, ink.width() * s, ink.height() * s);
}

void silkLabel(Scene& s, const QString& text, QPointF centre, double size, double angle = 0)
{
    // Claims the box the text really covers, so a longer or larger label shows up in the report.
    // The kind Label keeps the ground fill intact under it.
    s.layout.claim(drawText(s.silk, text, centre, size, colour::silk, true, angle), "label " + text,
                   Layout::Kind::Label);
}

void silkOutline(QPainter& p, const QRectF& r)
{
    // The pen straddles the edge by 0.35 on each side; an outline drawn 0.8 outside a body
    // therefore leaves a gap of 0.45.
    p.setPen(QPen(colour::silk, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void silkTriangle(QPainter& p, QPointF tip, double size, double angle)
{
    p.save();
    p.translate(tip);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::silk);
    // The tip is the origin and the body lies to its left, so angle 0 points right and 180 points
    // left.
    p.drawPolygon(QPolygonF{{{0, 0}, {-size, -size * 0.6}, {-size, size * 0.6}}});
    p.restore();
}

// ---------------------------------------------------------------------------
// Materials

QLinearGradient diagonalGradient(const QRectF& r, const QColor& light, const QColor& mid, const QColor& dark)
{
    // Runs from the top-left corner to the bottom-right one, which puts the light end towards the
    // lamp that the shadows assume.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, light);
    g.setColorAt(0.45, mid);
    g.setColorAt(1.0, dark);
    return g;
}

void fillMetal(QPainter& p, const QRectF& r, bool gold)
{
    // Pen and brush stay as this function leaves them; callers set their own again before they
    // draw on.
    p.setPen(Qt::NoPen);
    if (gold)
        p.setBrush(diagonalGradient(r, colour::goldLight, colour::goldMid, colour::goldDark));
    else
        p.setBrush(diagonalGradient(r, colour::tinLight, QColor(196, 198, 194), colour::tinDark));
    p.drawRect(r);
}

void drawGlint(QPainter& p, QPointF c, double radius, int alpha = 235)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0.0, QColor(255, 255, 242, alpha));
    // The rim keeps the highlight's colour and loses just its alpha, so the spot fades out without
    // a dark ring.
    g.setColorAt(1.0, QColor(255, 255, 242, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

void drawGoldPin(QPainter& p, QPointF c, double size)
{
    fillMetal(p, centredRect(c, size, size), true);
    // The chamfered tip of the post catches the lamp.
    drawGlint(p, c - QPointF(size * 0.16, size * 0.16), size * 0.42);
}

// Moulded plastic seen from above: a lit top-left rim, a shaded bottom-right
// rim and a flat top face.
void drawPlasticBlock(QPainter& p, const QRectF& r, double radius, const QColor& base)
{
    p.setPen(Qt::NoPen);
    // Two nested rounded rectangles make the block: what the upper one leaves uncovered of this
    // strong gradient is the rim.
    p.setBrush(diagonalGradient(r, mix(base, Qt::white, 0.22), base, mix(base, Qt::black, 0.5)));
    p.drawRoundedRect(r, radius, radius);
    // The rim is 7 percent of the shorter side within limits: a 30 by 20 header gets 1.4, while a
    // 34 by 70 module would get 2.38 and is held at 1.6.
    const double rim = std::clamp(std::min(r.width(), r.height()) * 0.07, 0.35, 1.6);
    const QRectF top = r.adjusted(rim, rim, -rim, -rim);
    p.setBrush(diagonalGradient(top, mix(base, Qt::white, 0.08), base, mix(base, Qt::black, 0.15)));
    p.drawRoundedRect(top, radius * 0.7, radius * 0.7);
}

// ---------------------------------------------------------------------------
// Headers and connectors

void drawBreakGrooves(QPainter& p, const PinGrid& g)
{
    const QRectF b = g.body();
    // Grooves cross the longer direction; a square grid counts as running along its columns. Two
    // columns by ten rows give nine grooves, one between each pair of rows.
    const bool alongRows = g.rows > g.cols;
    const int cells = alongRows ? g.rows : g.cols;
    for (int i = 1; i < cells; ++i) {
        const double t = double(i) / cells;
        const QPointF a =
            alongRows ? QPointF(b.left(), b.top() + t * b.height()) : QPointF(b.left() + t * b.width(), b.top());
        const QPointF z = alongRows ? QPointF(b.right(), a.y()) : QPointF(a.x(), b.bottom());
        // The lighter line sits 0.35 below or to the right of the dark one, so the pair reads as a
        // cut edge lit from the top left.
        const QPointF lit = alongRows ? QPointF(0, 0.35) : QPointF(0.35, 0);
        p.setPen(QPen(QColor(6, 6, 6), 0.35));
        p.drawLine(a, z);
        p.setPen(QPen(QColor(70, 70, 74), 0.25));
        p.drawLine(a + lit, z + lit);
    }
}

void drawPinHeader(QPainter& p, const PinGrid& g)
{
    // Body, grooves, then posts: the grooves lie on the plastic, and the posts must cover both.
    drawPlasticBlock(p, g.body(), 0.6, colour::plastic);
    drawBreakGrooves(p, g);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            drawGoldPin(p, g.at(c, r), g.minPitch() * 0.32);
}

// A jumper shunt bridging pins a and b.
void drawShunt(QPainter& p, QPointF a, QPointF b, double pitch)
{
    // The two pins must lie in one row or one column, since the shunt is drawn as an upright
    // rectangle.
    const bool horizontal = std::abs(a.x() - b.x()) > std::abs(a.y() - b.y());
    // Covers both pins and nearly half a pitch beyond each. At pitch 10 two neighbours give 10 +
    // 9.6 = 19.6 by 9.4, just inside the 20 that two rows of header take up.
    const double span = std::hypot(a.x() - b.x(), a.y() - b.y()) + pitch * 0.96;
    const double width = pitch * 0.94;
    const QRectF r = centredRect((a + b) / 2, horizontal ? span : width, horizontal ? width : span);
    const double round = width * 0.18;

    p.setPen(Qt::NoPen);
    p.setBrush(diagonalGradient(r, QColor(236, 84, 72), colour::shunt, QColor(104, 12, 12)));
    p.drawRoundedRect(r, round, round);
    const double rim = width * 0.15;
    const QRectF top = r.adjusted(rim, rim, -rim, -rim);
    p.setBrush(diagonalGradient(top, QColor(214, 52, 46), QColor(186, 30, 28), QColor(150, 20, 20)));
    p.drawRoundedRect(top, round * 0.6, round * 0.6);

    // Grip ridges across the far end of the moulding.
    p.setPen(QPen(QColor(120, 14, 14), 0.3));
    for (int i = 0; i < 3; ++i) {
        // Ridges lie at 8, 15 and 22 percent of the length, measured from the right or bottom end.
        const double t = 0.08 + i * 0.07;
        if (horizontal) {
            const double x = top.right() - t * top.width();
            p.drawLine(QPointF(x, top.top() + 0.4), QPointF(x, top.bottom() - 0.4));
        } else {
            const double y = top.bottom() - t * top.height();
            p.drawLine(QPointF(top.left() + 0.4, y), QPointF(top.right() - 0.4, y));
        }
    }
    // Glossy edge towards the lamp.
    p.setPen(QPen(QColor(255, 190, 180, 150), 0.4));
    p.drawLine(QPointF(top.left() + round, top.top() + 0.2), QPointF(top.right() - round, top.top() + 0.2));
}

enum class Side { Left, Right, Top, Bottom };

// The polarisation slot cut through one wall of a box header.
void drawKeySlot(QPainter& p, const QRectF& outer, double wall, Side side)
{
    // The slot's length is a share of the wall it cuts, a smaller one for the left and right
    // walls.
    const double len = (side == Side::Left || side == Side::Right) ? outer.height() * 0.16 : outer.width() * 0.22;
    const QPointF c = outer.center();
    QRectF slot;
    switch (side) {
    // The slot overshoots the wall by 0.1 on both sides, so antialiasing leaves no thin line of
    // plastic across its ends.
    case Side::Left: slot = QRectF(outer.left() - 0.1, c.y() - len / 2, wall + 0.2, len); break;
    case Side::Right: slot = QRectF(outer.right() - wall - 0.1, c.y() - len / 2, wall + 0.2, len); break;
    case Side::Top: slot = QRectF(c.x() - len / 2, outer.top() - 0.1, len, wall + 0.2); break;
    case Side::Bottom: slot = QRectF(c.x() - len / 2, outer.bottom() - wall - 0.1, len, wall + 0.2); break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 16, 17));
    p.drawRect(slot);
}

// A box header: a plastic shroud around a field of gold posts.
void drawShroudedHeader(QPainter& p, const QRectF& outer, const PinGrid& pins, double wall, Side key)
{
    drawPlasticBlock(p, outer, 1.0, QColor(34, 34, 36));
    // The pins are not fitted to this well; the caller's pitch must keep them inside. A shroud 36
    // wide with walls of 5 leaves 26, enough for two columns 9 apart.
    const QRectF well = outer.adjusted(wall, wall, -wall, -wall);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::cavity);
    p.drawRect(well);
    // Inner faces of the far walls face the lamp and show as thin lit strips.
    p.setPen(QPen(QColor(64, 64, 68), 0.6));
    p.drawLine(well.topRight() + QPointF(-0.3, 0), well.bottomRight() + QPointF(-0.3, 0));
    p.drawLine(well.bottomLeft() + QPointF(0, -0.3), well.bottomRight() + QPointF(0, -0.3));
    // Drawn after the well, so that the cut runs through the wall into the dark inside.
    drawKeySlot(p, outer, wall, key);
    for (int r = 0; r < pins.rows; ++r)
        for (int c = 0; c < pins.cols; ++c)
            drawGoldPin(p, pins.at(c, r), pins.minPitch() * 0.36);
}

// The female half of the stack-through bus connector: a plastic strip with a
// square socket per contact.
void drawStackSocket(QPainter& p, const QRectF& body, const PinGrid& g)
{
    drawPlasticBlock(p, body, 0.5, QColor(26, 26, 28));
    // At the bus connector's pitch of 4.4 a socket is about 2.5 wide, leaving some 1.9 of plastic
    // between neighbours.
    const double hole = g.minPitch() * 0.56;
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c) {
            const QRectF h = centredRect(g.at(c, r), hole, hole);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(6, 6, 6));
            p.drawRect(h);
            // The contact spring deep inside shows as a sliver of gold.
            p.setBrush(QColor(150, 112, 44));
            p.drawRect(QRectF(h.left() + hole * 0.3, h.bottom() - hole * 0.32, hole * 0.4, hole * 0.2));
            // The lower edge of the hole faces the lamp and gets a lighter line.
            p.setPen(QPen(QColor(58, 58, 62), 0.25));
            p.drawLine(h.bottomLeft(), h.bottomRight());
        }
    }
}

// The external power plug housing: natural nylon with polarised cavities.
void drawPowerHousing(QPainter& p, const QRectF& body, const PinGrid& g)
{
    drawPlasticBlock(p, body, 1.2, colour::nylon);
    // With pitches of 13.5 and 15 the smaller one counts, giving cavities of about 10.
    const double size = g.minPitch() * 0.74;
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c) {
            const QRectF cell = centredRect(g.at(c, r), size, size);
            // Alternate square and chamfered cavities so a plug fits one way only.
            const double ch = ((r + c) % 2 == 0) ? size * 0.3 : 0.0;
            // Six points serve both shapes: with ch = 0 the upper corner points coincide in pairs
            // and the outline is a plain square; with ch of about 3 both top corners are cut.
            QPolygonF poly{{cell.left() + ch, cell.top()},  {cell.right() - ch, cell.top()},
                           {cell.right(), cell.top() + ch}, {cell.right(), cell.bottom()},
                           {cell.left(), cell.bottom()},    {cell.left(), cell.top() + ch}};
            p.setPen(QPen(QColor(160, 152, 132), 0.5));
            p.setBrush(QColor(44, 40, 34));
            p.drawPolygon(poly);
            drawGoldPin(p, cell.center() + QPointF(0, size * 0.08), size * 0.34);
        }
    }
}

// The latch ramp moulded onto the side of the power housing.
void drawPowerLatch(QPainter& p, const QRectF& latch)
{
    // Slightly darker than the housing, so that the latch stands out where the two overlap.
    drawPlasticBlock(p, latch, 0.6, mix(colour::nylon, Qt::black, 0.06));
    p.setPen(QPen(QColor(170, 162, 142), 0.35));
    // Three ridges, at a quarter, half and three quarters of the height.
    for (int i = 1; i < 4; ++i) {
        const double y = latch.top() + latch.height() * i / 4.0;
        p.drawLine(QPointF(latch.left() + 0.6, y), QPointF(latch.right() - 0.6, y));
    }
}

// ---------------------------------------------------------------------------
// Integrated circuits, drawn in a local frame: centred on the origin, leads on
// the top and bottom edges, then rotated into place.

struct Package {
    // Where the local origin lands on the board; the other measures are in the unrotated local
    // frame.
    QPointF centre;
    double length = 50;  // along the lead rows
    double width = 30;
    int pinsPerSide = 10;
    double pitch = 5;
    double leadLength = 5;
    double angle = 0;

    // Points are rotated about the package's own centre first and moved to the board afterwards,
    // although translate is written first.
    QTransform toBoard() const { return QTransform().translate(centre.x(), centre.y()).rotate(angle); }
    QRectF body() const { return centredRect({0, 0}, length, width); }
    // Leads included: the 8-pin package measures 19.3 by 15.4 + 8 = 23.4, and turned by 90 degrees
    // it takes 23.4 by 19.3. The solder pads reach 1.2 further, within the 1.6 that
    // clearFillAroundParts adds.
    QRectF footprint() const { return toBoard().mapRect(centredRect({0, 0}, length, width + 2 * leadLength)); }
    // Centre of the outer end of each lead, in board coordinates.
    std::vector<QPointF> leadEnds() const
    {
        std::vector<QPointF> ends;
        const QTransform t = toBoard();
        for (int i = 0; i < pinsPerSide; ++i) {
            // The same spacing as in drawGullWingLeads; the two must agree, or the copper stubs
            // would start beside the leads.
            const double x = (i - (pinsPerSide - 1) / 2.0) * pitch;
            ends.push_back(t.map(QPointF(x, -width / 2 - leadLength)));
            ends.push_back(t.map(QPointF(x, width / 2 + leadLength)));
        }
        return ends;
    }
};

void drawGullWingLeads(QPainter& p, const Package& pk)
{
    const double w = pk.pitch * 0.34;
    for (int i = 0; i < pk.pinsPerSide; ++i) {
        const double x = (i - (pk.pinsPerSide - 1) / 2.0) * pk.pitch;
        // -1 is the top row and 1 the bottom row. For the top row the outer end has the smaller y,
        // which makes the rectangles' heights negative until normalized puts them right.
        for (int side : {-1, 1}) {
            const double inner = side * pk.width / 2;
            const double outer = side * (pk.width / 2 + pk.leadLength);
            // Solder pad first, a touch wider and longer than the lead.
            const QRectF pad =
                QRectF(QPointF(x - w * 0.75, inner), QPointF(x + w * 0.75, outer + side * 1.2)).normalized();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(176, 178, 172));
            p.drawRect(pad);
            fillMetal(p, QRectF(QPointF(x - w / 2, inner), QPointF(x + w / 2, outer)).normalized(), false);
            drawGlint(p, QPointF(x, inner + side * pk.leadLength * 0.35), w * 0.6, 170);
        }
    }
}

void drawMarking(QPainter& p, const QRectF& body, const QStringList& lines)
{
    // Text shrinks with the body but is capped at 5. Two lines in a height of 25.5 would give 7.1
    // and get 5; in a height of 11.4 they get about 3.2.
    const double size = std::min(body.height() / (lines.size() + 1.6), 5.0);
    for (int i = 0; i < lines.size(); ++i) {
        // The lines are spread evenly about the centre: two lie half a step above and below it,
        // one lies right on it.
        const double y = body.center().y() + (i - (lines.size() - 1) / 2.0) * size * 1.35;
        drawText(p, lines[i], QPointF(body.center().x(), y), size * 0.78, colour::marking, false);
    }
}

void drawPin1Dimple(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(QColor(70, 70, 72), 0.3));
    p.setBrush(QColor(20, 20, 21));
    p.drawEllipse(c, r, r);
}

void drawSmallOutline(QPainter& p, const Package& pk, const QStringList& marking)
{
    p.save();
    // The true combines this with the painter's present transform; replacing it would lose the
    // kSuper scale from setUpPainter.
    p.setTransform(pk.toBoard(), true);
    // Leads go first so that the body covers their inner ends.
    drawGullWingLeads(p, pk);
    const QRectF b = pk.body();
    drawPlasticBlock(p, b, 0.8, colour::plastic);
    // Placed in the local frame, so the mark turns with the package.
    drawPin1Dimple(p, b.bottomLeft() + QPointF(3.0, -3.0), std::min(b.width() * 0.1, 1.6));
    drawMarking(p, b.adjusted(2, 2, -2, -2), marking);
    p.restore();
}

// A plastic leaded chip carrier: J-leads peek out on all four sides.
void drawChipCarrier(QPainter& p, QPointF centre, double side, int pinsPerSide, const QStringList& marking)
{
    const double pitch = 5;
    const double leadW = pitch * 0.36;
    p.save();
    p.translate(centre);
    // One side's leads are drawn four times, the painter turned by 90 degrees each time.
    for (int q = 0; q < 4; ++q) {
        p.save();
        p.rotate(q * 90);
        for (int i = 0; i < pinsPerSide; ++i) {
            const double x = (i - (pinsPerSide - 1) / 2.0) * pitch;
            // A lead starts 1.8 outside the body and runs 0.8 under it, where the body drawn later
            // hides the seam.
            fillMetal(p, QRectF(x - leadW / 2, -side / 2 - 1.8, leadW, 2.6), false);
        }
        p.restore();
    }
    const QRectF b = centredRect({0, 0}, side, side);
    const double cut = side * 0.07;
    QPainterPath body;
    body.addPolygon(
        QPolygonF{{b.left() + cut, b.top()}, b.topRight(), b.bottomRight(), b.bottomLeft(), {b.left(), b.top() + cut}});
    body.closeSubpath();
    // The block is drawn with square corners; this clip cuts off the top-left one.
    p.setClipPath(body);
    drawPlasticBlock(p, b, 0.0, colour::plastic);
    p.setClipping(false);
    drawPin1Dimple(p, QPointF(0, b.top() + 3.2), 1.4);
    drawMarking(p, b.adjusted(6, 8, -6, -6), marking);
    p.restore();
}

// A three-terminal regulator with its heat tab.
void drawSot223(QPainter& p, QPointF centre, const QStringList& marking)
{
    p.save();
    p.translate(centre);
    // The tab and the three legs reach 1 under the body, which is drawn after them. Together they
    // take 26 by 25, inside the 27 by 26 that drawPowerSupply claims.
    fillMetal(p, QRectF(-6.5, -12.5, 13, 7.5), false);
    drawGlint(p, QPointF(-3, -10), 3, 160);
    for (int i = -1; i <= 1; ++i)
        fillMetal(p, QRectF(i * 9 - 1.4, 6, 2.8, 6.5), false);
    const QRectF b(-13, -6, 26, 13);
    drawPlasticBlock(p, b, 0.6, colour::plastic);
    drawMarking(p, b.adjusted(2, 2, -2, -2), marking);
    p.restore();
}

// ---------------------------------------------------------------------------
// Other parts

enum class Chip { Capacitor, Resistor };

// An 0805 chip resistor or capacitor.
void drawChipPart(QPainter& p, QPointF centre, bool vertical, Chip kind)
{
    p.save();
    p.translate(centre);
    if (vertical)
        p.rotate(90);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 178, 172));
    // The solder pads come first and stick out beyond the end caps drawn last.
    p.drawRect(QRectF(-5.2, -3.0, 3.4, 6.0));
    p.drawRect(QRectF(1.8, -3.0, 3.4, 6.0));
    const QRectF body(-2.4, -2.4, 4.8, 4.8);
    if (kind == Chip::Resistor) {
        p.setBrush(QColor(22, 22, 22));
        p.drawRect(body);
        drawText(p, QStringLiteral("103"), {0, 0}, 2.4, QColor(170, 170, 165, 150), false);
    } else {
        p.setBrush(diagonalGradient(body, QColor(206, 168, 120), QColor(170, 128, 84), QColor(120, 86, 52)));
        p.drawRect(body);
    }
    // The caps overlap the body by 0.1, so no gap shows between ceramic and metal.
    fillMetal(p, QRectF(-4.2, -2.5, 1.9, 5.0), false);
    fillMetal(p, QRectF(2.3, -2.5, 1.9, 5.0), false);
    p.restore();
}

// A moulded tantalum capacitor; the darker band marks the anode.
void drawTantalum(QPainter& p, QPointF centre, bool vertical)
{
    p.save();
    p.translate(centre);
    if (vertical)
        p.rotate(90);
    fillMetal(p, QRectF(-7.5, -2.6, 2.2, 5.2), false);
    fillMetal(p, QRectF(5.3, -2.6, 2.2, 5.2), false);
    const QRectF b(-6, -5, 12, 10);
    // Covers the inner ends of the two terminals drawn before it.
    drawPlasticBlock(p, b, 0.8, QColor(222, 160, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 88, 14, 200));
    p.drawRect(QRectF(b.left() + 1, b.top() + 1, 2.4, b.height() - 2));
    p.restore();
}

// The plastic seat of a surface-mount electrolytic, chamfered on the + side.
void drawCapacitorSeat(QPainter& p, QPointF c, double r)
{
    // For r = 10.5 the seat is 23.4 square and the terminals reach 13.9 to either side. The 28 by
    // 24 claimed in drawPowerSupply covers that.
    const double half = r + 1.2;
    const double ch = half * 0.45;
    fillMetal(p, QRectF(c.x() - half - 2.2, c.y() - 1.6, 2.6, 3.2), false);
    fillMetal(p, QRectF(c.x() + half - 0.4, c.y() - 1.6, 2.6, 3.2), false);
    // Just the two left corners are cut, opposite the dark band that drawCapacitorCan prints on
    // the right.
    QPolygonF seat{{c.x() - half + ch, c.y() - half}, {c.x() + half, c.y() - half},
                   {c.x() + half, c.y() + half},      {c.x() - half + ch, c.y() + half},
                   {c.x() - half, c.y() + half - ch}, {c.x() - half, c.y() - half + ch}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 36, 38));
    p.drawPolygon(seat);
}

// The top of the aluminium can: band, rolled rim and vent.
void drawCapacitorCan(QPainter& p, QPointF c, double r)
{
    // The gradient's centre is shifted up and left, towards the lamp, so the can looks lit from
    // there.
    QRadialGradient can(c - QPointF(r * 0.35, r * 0.35), r * 1.5);
    can.setColorAt(0.0, QColor(240, 242, 244));
    can.setColorAt(0.5, QColor(176, 180, 184));
    can.setColorAt(1.0, QColor(88, 92, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(can);
    p.drawEllipse(c, r, r);

    // Printed negative-lead band: the chord beyond 0.45 r on the right.
    const int halfSpan = int(std::lround(std::acos(0.45) * 180 / std::numbers::pi * 16));
    p.setBrush(QColor(24, 26, 34, 235));
    // Qt counts in sixteenths of a degree from three o'clock. The arc cosine of 0.45 is about 63.3
    // degrees, or 1012 units, so the chord runs from -1012 over 2024 and stands upright at 0.45 r.
    p.drawChord(centredRect(c, 2 * r, 2 * r), -halfSpan, 2 * halfSpan);

    // Rolled rim and the embossed vent cross.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 94, 98, 200), 0.6));
    p.drawEllipse(c, r * 0.86, r * 0.86);
    for (double a : {45.0, 135.0}) {
        const QPointF d(std::cos(a * std::numbers::pi / 180) * r * 0.5, std::sin(a * std::numbers::pi / 180) * r * 0.5);
        p.setPen(QPen(QColor(80, 84, 88), 0.6));
        p.drawLine(c - d, c + d);
        // A light copy half a pixel lower and to the right makes the dark stroke look pressed into
        // the metal.
        p.setPen(QPen(QColor(250, 250, 250, 160), 0.4));
        p.drawLine(c - d + QPointF(0.5, 0.5), c + d + QPointF(0.5, 0.5));
    }
    drawGlint(p, c - QPointF(r * 0.4, r * 0.45), r * 0.35, 200);
}

void drawElectrolytic(QPainter& p, QPointF c, double r)
{
    // The seat has to come first, because the can stands on it and hides its middle.
    drawCapacitorSeat(p, c, r);
    drawCapacitorCan(p, c, r);
}

// A cermet trimmer: blue body, white rotor with a screwdriver slot.
void drawTrimmer(QPainter& p, QPointF c, double side)
{
    for (int i = -1; i <= 1; ++i)
        fillMetal(p, QRectF(c.x() + i * side * 0.34 - 1.2, c.y() + side / 2 - 1, 2.4, 3.2), false);
    // Drawn over the upper end of the three legs, which stay visible for 2.2 below the body.
    drawPlasticBlock(p, centredRect(c, side, side), 1.4, QColor(44, 86, 176));
    const double r = side * 0.34;
    QRadialGradient rotor(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    rotor.setColorAt(0, QColor(250, 250, 246));
    rotor.setColorAt(1, QColor(170, 170, 164));
    p.setPen(QPen(QColor(120, 120, 116), 0.4));
    p.setBrush(rotor);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(70, 70, 68), 1.0));
    // This stroke and the one below are at right angles, as their offsets (0.7, 0.25) and (0.25,
    // -0.7) show, and form a slightly turned cross.
    p.drawLine(c + QPointF(-r * 0.7, -r * 0.25), c + QPointF(r * 0.7, r * 0.25));
    p.setPen(QPen(QColor(70, 70, 68), 0.7));
    p.drawLine(c + QPointF(r * 0.25, -r * 0.7), c + QPointF(-r * 0.25, r * 0.7));
}

// A sealed crystal oscillator: brushed metal lid with a printed frequency.
void drawOscillator(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 62));
    p.drawRoundedRect(r, 1.5, 1.5);
    // The darker rectangle left showing around the lid is the edge of the base.
    const QRectF lid = r.adjusted(1.0, 1.0, -1.0, -1.0);
    p.setBrush(diagonalGradient(lid, QColor(236, 238, 240), QColor(190, 192, 196), QColor(128, 130, 134)));
    p.drawRoundedRect(lid, 1.2, 1.2);
    p.setPen(QPen(QColor(150, 152, 156), 0.5));
    p.drawRoundedRect(lid.adjusted(1.0, 1.0, -1.0, -1.0), 1.0, 1.0);
    drawText(p, QStringLiteral("OX 8.000"), lid.center() + QPointF(0, -1.5), 3.6, QColor(60, 60, 64), false);
    drawText(p, QStringLiteral("2419"), lid.center() + QPointF(0, 3.0), 3.0, QColor(60, 60, 64), false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 64));
    p.drawEllipse(lid.topLeft() + QPointF(2.4, 2.4), 0.7, 0.7);  // pin 1
}

// The isolated converter that makes the output stages' supply rails.
void drawConverterModule(QPainter& p, const QRectF& r)
{
    drawPlasticBlock(p, r, 1.2, QColor(36, 36, 38));
    const QPointF c = r.center();
    // Turned by -90 degrees the text reads upwards, so the x offsets of -7, 3 and 10 are what
    // separates the three lines.
    drawText(p, QStringLiteral("ORLIX"), c + QPointF(-7, 0), 6.5, QColor(228, 228, 220), true, -90);
    drawText(p, QStringLiteral("DC515  5V/\u00b115V"), c + QPointF(3, 0), 4.2, QColor(228, 228, 220), false, -90);
    drawText(p, QStringLiteral("1.5kV ISOLATED"), c + QPointF(10, 0), 3.4, QColor(200, 200, 192), false, -90);
}

// Four resistors in one 1206 package.
void drawResistorArray(QPainter& p, QPointF c)
{
    for (int i = 0; i < 4; ++i) {
        // Centres the four elements at -4.8, -1.6, 1.6 and 4.8; their contacts reach out above and
        // below the body drawn over them.
        const double x = c.x() + (i - 1.5) * 3.2;
        fillMetal(p, QRectF(x - 0.9, c.y() - 4.6, 1.8, 2.2), false);
        fillMetal(p, QRectF(x - 0.9, c.y() + 2.4, 1.8, 2.2), false);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 24));
    p.drawRect(centredRect(c, 13, 5.6));
}

// ---------------------------------------------------------------------------
// Copper under the mask

QPainterPath chamferedRoute(QPointF a, QPointF b, bool horizontalFirst)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // The length of the 45 degree piece along each axis; the rest is straight. From 0,0 to 10,4,
    // horizontal first, d is 4 and the route goes by 6,0 to 10,4. To 4,10 it goes by 4,4 and then
    // straight on.
    const double d = std::min(std::abs(dx), std::abs(dy));
    // For a distance of 0 the sign does not matter, since d is 0 as well and the route is a
    // straight line.
    const double sx = dx < 0 ? -1 : 1;
    const double sy = dy < 0 ? -1 : 1;
    QPainterPath path(a);
    if (horizontalFirst) {
        path.lineTo(b.x() - sx * d, a.y());
        path.lineTo(b.x(), a.y() + sy * d);
    } else {
        path.lineTo(a.x(), b.y() - sy * d);
        path.lineTo(a.x() + sx * d, b.y());
    }
    path.lineTo(b);
    return path;
}

void drawVia(QPainter& p, QPointF c, double r = 1.5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::mask);  // clearance where the via crosses a copper fill
    // The ring of mask is 0.9 wide, so a via with r = 1.4 takes up 4.6 across, clearance included.
    p.drawEllipse(c, r + 0.9, r + 0.9);
    p.setBrush(mix(colour::copper, Qt::white, 0.08));
    p.drawEllipse(c, r, r);
    p.setBrush(colour::viaHole);
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

void drawTrace(QPainter& p, const QPainterPath& path, double width)
{
    p.setBrush(Qt::NoBrush);
    // Clearance first: inside a copper fill the track shows as an isolated strip.
    p.setPen(QPen(colour::mask, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The clearance is 1.1 wide on each side. It also cuts a gap into copper drawn earlier on this
    // layer, so at a crossing the later track looks unbroken.
    p.setPen(QPen(colour::copper, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A bundle of parallel tracks; each track ends in a via at both ends.
struct Bundle {
    // Start of the first track; track k starts k fromSteps further on and ends k toSteps from to.
    QPointF from;
    QPointF fromStep;
    QPointF to;
    QPointF toStep;
    int count;
    bool horizontalFirst;
    double width = 0.9;
};

void drawBundle(QPainter& p, const Bundle& b)
{
    for (int k = 0; k < b.count; ++k) {
        const QPointF a = b.from + k * b.fromStep;
        const QPointF z = b.to + k * b.toStep;
        drawTrace(p, chamferedRoute(a, z, b.horizontalFirst), b.width);
        // The vias go on after their track, whose round ends would otherwise cover the holes.
        drawVia(p, a);
        drawVia(p, z);
    }
}

// Keep copper out of the highlighted areas, so the circled parts stand clear.
void clipCopperToFreeBoard(QPainter& p)
{
    QPainterPath free;
    free.addRect(QRectF(0, 0, kOutSize, kOutSize));
    for (const QRectF& r : highlightedAreas()) {
        QPainterPath hole;
        hole.addRect(r);
        free = free.subtracted(hole);
    }
    // The path is in output pixels, so the painter must already be scaled by setUpPainter. The
    // clip stays for whatever this painter draws later, vias and fan-out included.
    p.setClipPath(free);
}

const std::vector<Bundle>& routedBundles()
{
    // Fields: start, step, end, step, number of tracks, horizontal first. The third row is five
    // stubs from y 110 to 118 at x 188, 196 and so on to 220. These coordinates are fixed and do
    // not follow the layout; the clip removes what falls into a highlighted area.
    static const std::vector<Bundle> bundles{
        // Between the two rows of converters, then up towards the range jumpers.
        {{92, 163}, {0, 2.4}, {229, 113}, {2.4, 0}, 3, true},
        // Between the converters and the bus logic.
        {{92, 222}, {0, 2.4}, {290, 222}, {0, 2.4}, 3, true},
        // Range jumpers down into the converters.
        {{188, 110}, {8, 0}, {188, 118}, {8, 0}, 5, false},
        {{268, 110}, {9, 0}, {268, 117}, {9, 0}, 6, false},
        // Channel 1/2 range jumpers down towards the output amplifiers.
        {{94, 90}, {9, 0}, {94, 115}, {9, 0}, 7, false},
        // Data bus from the stack connector up to the buffer.
        {{214.5, 371}, {5, 0}, {214.5, 334}, {5, 0}, 10, false},
        // Address pull-ups.
        {{152, 371}, {4.4, 0}, {152, 349}, {4.4, 0}, 8, false},
        // Base address jumpers to the comparator.
        {{144, 298}, {0, 3}, {126, 333}, {2.6, 0}, 4, true},
        // Control connector into the board.
        {{344, 84}, {0, 3}, {333, 52}, {-2.6, 0}, 4, true},
        // Output amplifiers to the analog connector.
        {{57, 121}, {0, 4.8}, {64, 121}, {0, 4.8}, 28, true},
    };
    return bundles;
}

// Interrupt request lines fan out from the header towards the logic.
void drawIrqTracks(QPainter& p)
{
    const QRectF& area = areas().irq;
    for (int k = 0; k < 10; ++k) {
        // Meets pin row k of the header when the area is 113 high: ten rows of 10.7 take 107, and
        // centring leaves 3 above them.
        const double y = area.top() + 3 + (k + 0.5) * 10.7;
        // Ends alternate between x 300 and 307, so that neighbouring vias are staggered.
        const QPointF end(300 + (k % 2) * 7, y);
        drawTrace(p, chamferedRoute(QPointF(area.left(), y), end, true), 0.9);
        drawVia(p, end);
    }
}

void drawPowerTracks(QPainter& p)
{
    // Supply tracks are more than twice as wide as the 0.9 of the signal tracks.
    drawTrace(p, chamferedRoute({72, 381}, {28, 362}, true), 2.4);
    drawTrace(p, chamferedRoute({365, 371}, {365, 318}, false), 2.4);
    drawTrace(p, chamferedRoute({57, 284}, {22, 290}, true), 2.0);
    drawTrace(p, chamferedRoute({44, 346}, {60, 340}, true), 2.0);
}

// Short stubs from chip pads to vias: the fan-out of a multilayer board.
void drawFanout(QPainter& p, Rng& rng, const Package& pk)
{
    const QPointF centre = pk.centre;
    for (const QPointF& end : pk.leadEnds()) {
        // About 45 percent of the leads get a stub. A skipped lead uses one random number and a
        // drawn one two.
        if (!rng.chance(0.45))
            continue;
        QPointF dir = end - centre;
        // The stub goes outwards along the axis in which the lead lies further from the centre. On
        // the 20-lead package the outermost leads lie at 22.5 and 20.25, so theirs run sideways
        // and the others up or down.
        dir =
            std::abs(dir.x()) > std::abs(dir.y()) ? QPointF(dir.x() > 0 ? 1 : -1, 0) : QPointF(0, dir.y() > 0 ? 1 : -1);
        const QPointF via = end + dir * rng.uniform(2.5, 6.0);
        QPainterPath stub(end);
        stub.lineTo(via);
        drawTrace(p, stub, 0.8);
        drawVia(p, via, 1.3);
    }
}

// Stitching vias scattered over the ground fill wherever there is room.
void scatterVias(Scene& s, int count)
{
    // The limit on tries, 5600 for 140 vias, ends the loop on a crowded board with fewer vias
    // placed.
    for (int placed = 0, tries = 0; placed < count && tries < count * 40; ++tries) {
        const QPointF c(s.rng.uniform(4, kOutSize - 4), s.rng.uniform(4, kOutSize - 4));
        // A box of 5 holds the via with its clearance, 4.6 across.
        if (!s.layout.isFree(centredRect(c, 5, 5)))
            continue;
        drawVia(s.copper, c, 1.4);
        ++placed;
    }
}

// ---------------------------------------------------------------------------
// Bare board

// A small grid of random greys, smoothly enlarged: the uneven thickness of
// the mask and the weave of the laminate under it.
QImage mottleTexture(Rng& rng, int cells, int spread)
{
    // The number of cells sets the size of the blotches: 16 over an 800 canvas make them 50 wide,
    // 110 make them about 7.
    QImage small(cells, cells, QImage::Format_RGB32);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // Scatters around mid grey, which leaves a soft-light blend nearly unchanged, so the
            // texture varies the board without shifting its overall colour. The clamp catches far
            // outliers of the normal distribution.
            const int v = std::clamp(128 + int(rng.normal() * spread), 0, 255);
            small.setPixel(x, y, qRgb(v, v, v));
        }
    return small.scaled(kCanvasSize, kCanvasSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPolygonF chamferedRect(const QRectF& r, double c)
{
    // Eight corners, clockwise from the upper left.
    return QPolygonF{{r.left() + c, r.top()},     {r.right() - c, r.top()},    {r.right(), r.top() + c},
                     {r.right(), r.bottom() - c}, {r.right() - c, r.bottom()}, {r.left() + c, r.bottom()},
                     {r.left(), r.bottom() - c},  {r.left(), r.top() + c}};
}

// The top layer is flooded with ground, pulled back from the card edge.
void drawGroundFill(Scene& s)
{
    s.board.setPen(Qt::NoPen);
    // The mix lies nearer to the mask, so that tracks in full copper stand out against the fill.
    s.board.setBrush(mix(colour::copper, colour::mask, 0.62));
    s.board.drawPolygon(chamferedRect(QRectF(2.5, 2.5, kOutSize - 5, kOutSize - 5), 4));
}

// The fill keeps its distance from every part's pads.
void clearFillAroundParts(Scene& s)
{
    s.board.setPen(Qt::NoPen);
    // Paints the mask colour back over the fill. Tracks are on a layer of their own and are not
    // harmed, but the claims must be complete by now.
    s.board.setBrush(colour::mask);
    for (const QRectF& r : s.layout.parts())
        s.board.drawRoundedRect(r.adjusted(-1.6, -1.6, 1.6, 1.6), 1.5, 1.5);
}

// Uneven mask thickness and the laminate weave under it, laid over the
// finished copper so tracks and fills share the same texture.
void applyMaskTexture(QImage& board, Rng& rng)
{
    QPainter p(&board);
    p.setCompositionMode(QPainter::CompositionMode_SoftLight);
    // The coarse blotches come first, then the fine weave; both draw from the shared generator, so
    // swapping them changes the picture.
    p.setOpacity(0.5);
    p.drawImage(0, 0, mottleTexture(rng, 16, 30));
    p.setOpacity(0.45);
    p.drawImage(0, 0, mottleTexture(rng, 110, 26));
}

void drawMountingHole(QPainter& p, QPointF c)
{
    QRadialGradient ring(c - QPointF(3, 3), 13);
    ring.setColorAt(0, colour::tinLight);
    ring.setColorAt(1, colour::tinDark);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::mask);
    // The discs go on from large to small: clearance 10.5, plated ring 9, and last the bore at
    // 5.4.
    p.drawEllipse(c, 10.5, 10.5);
    p.setBrush(ring);
    p.drawEllipse(c, 9, 9);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.setBrush(QColor(60, 62, 60));
        // Eight small holes sit at radius 7.3, about midway between the bore and the ring's edge.
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 7.3, 0.6, 0.6);
    }
    // Looking down the plated bore: dark, with the far wall catching light.
    QRadialGradient bore(c - QPointF(1.2, 1.2), 6);
    bore.setColorAt(0.0, QColor(12, 14, 12));
    bore.setColorAt(0.75, QColor(22, 24, 22));
    bore.setColorAt(1.0, QColor(120, 120, 112));
    p.setBrush(bore);
    p.drawEllipse(c, 5.4, 5.4);
}

void drawMountingHoles(Scene& s)
{
    for (QPointF c : {QPointF(14, 14), QPointF(386, 14), QPointF(14, 386), QPointF(388, 388)}) {
        drawMountingHole(s.copper, c);
        // Covers the 18 wide ring with half a pixel to spare on each side.
        s.layout.claim(centredRect(c, 19, 19), "mounting hole");
    }
}

// ---------------------------------------------------------------------------
// The highlighted parts

// A range block: two 2x3 headers side by side, each with its shunt fitted.
void drawRangeBlock(Scene& s, const QRectF& area, const QString& channel, QPointF labelAt)
{
    constexpr double kPitch = 10;
    constexpr double kGap = 3;
    const double headerW = 3 * kPitch;
    // Two headers of 30 and a gap of 3 make 63, so the pair starts 31.5 left of the area's centre.
    const double left = area.center().x() - headerW - kGap / 2;
    for (int h = 0; h < 2; ++h) {
        const PinGrid g{{left + headerW / 2 + h * (headerW + kGap), area.center().y()}, 3, 2, kPitch, kPitch};
        silkOutline(s.silk, g.body().adjusted(-0.8, -0.8, 0.8, 0.8));
        // The header is not claimed: it belongs inside a highlighted area, and a claim there would
        // count as an intrusion.
        drawPinHeader(s.tall, g);
        // The shunt's column is random, and each block takes two draws, one per header. The order
        // of the blocks thus decides which settings are shown.
        const int col = s.rng.below(3);
        drawShunt(s.tall, g.at(col, 0), g.at(col, 1), kPitch);
    }
    silkLabel(s, channel, labelAt, 7);
}

void drawRangeBlocks(Scene& s)
{
    // DAC channels 3..8 in the order the settings window lists them.
    const HighlightedAreas& highlighted = areas();
    for (std::size_t i = 0; i < highlighted.dacRange.size(); ++i) {
        const QRectF& a = highlighted.dacRange[i];
        // Areas starting left of x 200 have their number at 165, the others at 248.5. Just the
        // height follows the layout, so a block moved sideways needs new values here.
        const double labelX = a.left() < 200 ? 165 : 248.5;
        drawRangeBlock(s, a, QString::number(i + 3), QPointF(labelX, a.center().y()));
    }
    for (std::size_t i = 0; i < highlighted.channelRange.size(); ++i) {
        const QRectF& a = highlighted.channelRange[i];
        // Channels 1 and 2 count from the first circle of their title, apart from the six above.
        drawRangeBlock(s, a, QString::number(i + 1), QPointF(80, a.center().y()));
    }
}

void drawAnalogOutConnector(Scene& s)
{
    const QRectF& area = areas().analogOut;
    const QRectF shroud(area.center().x() - 18, area.top() + 2, 36, area.height() - 4);
    // The pitch is fixed: 25 rows span 24 * 7.3 = 175.2 from first to last and do not shrink with
    // a lower area.
    const PinGrid pins{area.center(), 2, 25, 9.0, 7.3};
    silkOutline(s.silk, area.adjusted(1, 1, -1, -1));
    // Points left at the first row, from just outside the shroud's right edge.
    silkTriangle(s.silk, QPointF(shroud.right() + 1.2, pins.at(1, 0).y()), 3, 180);
    drawShroudedHeader(s.tall, shroud, pins, 5, Side::Left);
    // Printed above the area, because a label inside it would make main refuse to write the
    // picture.
    silkLabel(s, QStringLiteral("P1"), QPointF(area.center().x(), area.top() - 6), 7);
}

void drawControlConnector(Scene& s)
{
    const QRectF& area = areas().control;
    // The shroud has a fixed size and sits 2 from the area's left edge; of the area's position
    // just the left edge and the middle height matter.
    const QRectF shroud(area.left() + 2, area.center().y() - 18, 53, 36);
    const PinGrid pins{shroud.center(), 5, 2, 9.0, 9.0};
    silkOutline(s.silk, area.adjusted(1, 1, -1, -1));
    drawShroudedHeader(s.tall, shroud, pins, 5, Side::Bottom);
    silkLabel(s, QStringLiteral("P2"), QPointF(area.center().x() - 2, area.top() - 6), 7);
}

void drawPowerConnector(Scene& s)
{
    const QRectF& area = areas().powerIn;
    // Shifted right to leave room for the latch, which starts at 1.5 and overlaps the body by 1.
    const QRectF body(area.left() + 5, area.top() + 3, 30, area.height() - 5);
    const PinGrid pins{body.center(), 2, 3, 13.5, 15.0};
    silkOutline(s.silk, area.adjusted(1, 1, -1, -1));
    drawPowerHousing(s.tall, body, pins);
    drawPowerLatch(s.tall, QRectF(area.left() + 1.5, body.center().y() - 8, 4.5, 16));
    // At a fixed place, unlike the housing, so it does not move along when the layout moves the
    // area.
    silkLabel(s, QStringLiteral("P4"), QPointF(90, 338), 7);
}

void drawJp32(Scene& s)
{
    const QRectF& area = areas().jp32;
    const PinGrid g{area.center(), 1, 3, 8.0, 6.4};
    silkOutline(s.silk, g.body().adjusted(-1, -0.6, 1, 0.6));
    drawPinHeader(s.tall, g);
    // Bridges the two upper pins, the end marked LCL; the lowest pin, marked EXT, stays open.
    drawShunt(s.tall, g.at(0, 0), g.at(0, 1), 6.4);
    silkLabel(s, QStringLiteral("JP32"), QPointF(area.center().x() + 1, area.top() - 4.5), 5.5);
    // These two labels take their height from the pins, but their x is fixed.
    silkLabel(s, QStringLiteral("LCL"), QPointF(132.5, g.at(0, 0).y()), 5);
    silkLabel(s, QStringLiteral("EXT"), QPointF(132.5, g.at(0, 2).y()), 5);
}

void drawBaseAddressHeader(Scene& s)
{
    const QRectF& area = areas().baseAddress;
    const PinGrid g{area.center(), 5, 2, 11.0, 11.0};
    silkOutline(s.silk, g.body().adjusted(-0.8, -0.8, 0.8, 0.8));
    drawPinHeader(s.tall, g);
    // Fitted shunt = 0: A5..A7 low, A8/A9 open selects 300h.
    for (int c = 0; c < 3; ++c)
        drawShunt(s.tall, g.at(c, 0), g.at(c, 1), 11.0);
    // Columns 0 to 4 are labelled A5 to A9, printed 5 below the area to stay out of it.
    for (int c = 0; c < 5; ++c)
        silkLabel(s, QStringLiteral("A%1").arg(c + 5), QPointF(g.at(c, 1).x(), area.bottom() + 5), 5.5);
    silkLabel(s, QStringLiteral("ADDR"), QPointF(133, 304), 5);
}

void drawIrqHeader(Scene& s)
{
    const QRectF& area = areas().irq;
    const PinGrid g{area.center(), 2, 10, 10.7, 10.7};
    // One entry per pin row, from the top. Entry 7 is 5, the row the shunt below sits on, so a new
    // order needs a new shunt row too.
    const std::array<int, 10> irqs{15, 14, 12, 11, 10, 7, 6, 5, 4, 3};
    silkOutline(s.silk, g.body().adjusted(-0.8, -0.8, 0.8, 0.8));
    drawPinHeader(s.tall, g);
    drawShunt(s.tall, g.at(0, 7), g.at(1, 7), 10.7);  // IRQ 5
    for (int r = 0; r < 10; ++r)
        silkLabel(s, QString::number(irqs[r]), QPointF(328, g.at(0, r).y()), 6);
    silkLabel(s, QStringLiteral("IRQ"), QPointF(area.center().x(), area.top() - 6), 6);
}

void drawBusConnectors(Scene& s)
{
    constexpr double kPitch = 4.4;
    const double y = 378.5;
    // The first number is the left edge of the finished body: the centre is 128 + 2 + 70.4 =
    // 200.4, and half of 140.8 + 4 is 72.4, which leads back to 128.
    const PinGrid j1{{128 + 2 + 16 * kPitch, y}, 32, 2, kPitch, kPitch};
    const PinGrid j2{{279 + 2 + 10 * kPitch, y}, 20, 2, kPitch, kPitch};
    for (const PinGrid& g : {j1, j2}) {
        const QRectF body = g.body().adjusted(-2, -2.2, 2, 2.2);
        drawStackSocket(s.tall, body, g);
        silkOutline(s.silk, body.adjusted(-0.8, -0.8, 0.8, 0.8));
        silkTriangle(s.silk, QPointF(body.left() - 1.5, g.at(0, 1).y()), 2.6, 0);
        // Unlike the highlighted connectors these stand on free board, so they are claimed to keep
        // vias and fill away.
        s.layout.claim(body, "bus connector");
    }
    silkLabel(s, QStringLiteral("J1"), QPointF(j1.at(0, 1).x() + 4, 393.5), 6);
    silkLabel(s, QStringLiteral("J2"), QPointF(j2.at(0, 1).x() + 4, 393.5), 6);
}

// ---------------------------------------------------------------------------
// Decoration around them

void placeSmallOutline(Scene& s, const Package& pk, const QStringList& marking, const QString& ref)
{
    // The stubs go on the copper layer and are not claimed; the footprint claimed below covers
    // just the body and leads.
    drawFanout(s.copper, s.rng, pk);
    drawSmallOutline(s.flat, pk, marking);
    s.layout.claim(pk.footprint(), ref);
}

// After the centre come length, width, leads per side, pitch, lead length and angle. The length is
// that of the side with the leads.
Package soic8(QPointF c, double angle) { return {c, 19.3, 15.4, 4, 5, 4, angle}; }
Package soic14(QPointF c) { return {c, 34, 15.4, 7, 5, 4, 0}; }
Package soic20w(QPointF c) { return {c, 50.4, 29.5, 10, 5, 5.5, 0}; }

void drawOutputAmplifiers(Scene& s)
{
    // Four amplifiers 40 apart, at y 130 to 250, turned so that their leads point left and right.
    for (int i = 0; i < 4; ++i) {
        const QPointF c(76, 130 + 40 * i);
        placeSmallOutline(s, soic8(c, 90), {QStringLiteral("OX082"), QStringLiteral("A21")},
                          QStringLiteral("U%1").arg(10 + i));
        for (int k : {-1, 1}) {
            drawChipPart(s.flat, QPointF(95, c.y() + k * 6), true, Chip::Resistor);
            drawChipPart(s.flat, QPointF(103, c.y() + k * 6), true, k < 0 ? Chip::Capacitor : Chip::Resistor);
        }
        // One claim for the four small parts, which also keeps vias out of the gaps between them.
        s.layout.claim(QRectF(92, c.y() - 10.5, 16, 21), "amplifier passives");
    }
}

void drawConverters(Scene& s)
{
    // Two rows of two, numbered row by row as U1 to U4.
    const std::array<QPointF, 4> centres{{{139, 140}, {201, 140}, {139, 198}, {201, 198}}};
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const QString ref = QStringLiteral("U%1").arg(i + 1);
        placeSmallOutline(s, soic20w(centres[i]), {QStringLiteral("OXD7612"), QStringLiteral("BRZ 2417")}, ref);
        // 26 below the centre clears the leads, which end at 20.25.
        silkLabel(s, ref, centres[i] + QPointF(0, 26), 5);
    }
}

void drawReference(Scene& s)
{
    placeSmallOutline(s, soic8({248, 133.5}, 0), {QStringLiteral("OXR10"), QStringLiteral("B")}, QStringLiteral("U5"));
    for (QPointF c : {QPointF(278, 132), QPointF(308, 132)}) {
        drawTrimmer(s.flat, c, 22);
        // Moved down by 1 because the legs stick out at the bottom: the claim reaches 13.5 below
        // the centre and the legs 13.2.
        s.layout.claim(centredRect(c + QPointF(0, 1), 23, 25), "trimmer");
    }
    silkLabel(s, QStringLiteral("RV1"), QPointF(278, 150.5), 4.6);
    silkLabel(s, QStringLiteral("RV2"), QPointF(308, 150.5), 4.6);
    for (QPointF c : {QPointF(247, 159), QPointF(247, 174)}) {
        drawTantalum(s.flat, c, false);
        s.layout.claim(centredRect(c, 15, 10), "tantalum");
    }
    placeSmallOutline(s, soic8({280, 170}, 0), {QStringLiteral("OX084"), QStringLiteral("A")}, QStringLiteral("U19"));
    for (int i = 0; i < 8; ++i) {
        const QPointF c(240 + i * 10, 200);
        drawChipPart(s.flat, c + QPointF(0, -4.5), true, Chip::Resistor);
        // In the lower row the parts 0, 3 and 6 are capacitors, the rest resistors.
        drawChipPart(s.flat, c + QPointF(0, 6.5), true, i % 3 == 0 ? Chip::Capacitor : Chip::Resistor);
    }
    s.layout.claim(QRectF(236, 190, 80, 21), "gain resistors");
}

void drawBusLogic(Scene& s)
{
    placeSmallOutline(s, soic20w({139, 254}), {QStringLiteral("OX245"), QStringLiteral("2412")}, QStringLiteral("U6"));
    placeSmallOutline(s, soic20w({201, 254}), {QStringLiteral("OX574"), QStringLiteral("2412")}, QStringLiteral("U7"));
    silkLabel(s, QStringLiteral("U6"), QPointF(114, 280), 5);
    silkLabel(s, QStringLiteral("U7"), QPointF(176, 280), 5);

    drawChipCarrier(s.flat, {262, 254}, 45, 7,
                    {QStringLiteral("ORLIX"), QStringLiteral("VX48-L2"), QStringLiteral("C 2418")});
    // The body is 45 and the leads add 1.8 on each side, 48.6 in all, within the 50 claimed.
    s.layout.claim(centredRect({262, 254}, 50, 50), "U8");
    silkLabel(s, QStringLiteral("U8"), QPointF(262, 283.5), 5);

    drawOscillator(s.flat, QRectF(293, 233, 26, 19));
    s.layout.claim(QRectF(293, 233, 26, 19), "Y1");
    silkLabel(s, QStringLiteral("Y1"), QPointF(306, 257), 4.6);

    placeSmallOutline(s, soic20w({97, 310}), {QStringLiteral("OX688"), QStringLiteral("2409")}, QStringLiteral("U9"));
    placeSmallOutline(s, soic20w({237, 312}), {QStringLiteral("OX245"), QStringLiteral("2412")}, QStringLiteral("U14"));
    placeSmallOutline(s, soic14({287, 308}), {QStringLiteral("OX14"), QStringLiteral("2403")}, QStringLiteral("U15"));
    for (QPointF c : {QPointF(157, 346), QPointF(179, 346)}) {
        drawResistorArray(s.flat, c);
        s.layout.claim(centredRect(c, 14, 10), "resistor array");
    }
}

void drawPowerSupply(Scene& s)
{
    const QRectF module(6, 290, 34, 70);
    // Goes on the tall layer, like the electrolytics below, and so throws the longer shadow.
    drawConverterModule(s.tall, module);
    s.layout.claim(module, "PS1");
    for (QPointF c : {QPointF(56, 302), QPointF(56, 328), QPointF(344, 306), QPointF(374, 306)}) {
        drawElectrolytic(s.tall, c, 10.5);
        s.layout.claim(centredRect(c, 28, 24), "electrolytic");
    }
    drawSot223(s.flat, {57, 357}, {QStringLiteral("OX1117")});
    s.layout.claim(centredRect({57, 357}, 27, 26), "U16");
    drawSot223(s.flat, {349, 340}, {QStringLiteral("OX1117")});
    s.layout.claim(centredRect({349, 340}, 27, 26), "U17");
}

void drawTopCorner(Scene& s)
{
    placeSmallOutline(s, soic8({342, 36}, 0), {QStringLiteral("OX93C"), QStringLiteral("46")}, QStringLiteral("U18"));
    silkLabel(s, QStringLiteral("U18"), QPointF(342, 54), 4.6);
    drawChipPart(s.flat, QPointF(364, 32), true, Chip::Capacitor);
    drawChipPart(s.flat, QPointF(364, 46), true, Chip::Resistor);
    // One narrow claim for both chips, which stand above each other at the same x.
    s.layout.claim(QRectF(361, 27, 6, 24), "passives");
}

void drawBranding(Scene& s)
{
    // Branding goes through silkLabel like any other text, so it too is checked against the
    // highlighted areas.
    silkLabel(s, QStringLiteral("ORLIX"), QPointF(48, 38), 12);
    silkLabel(s, QStringLiteral("VX-4800"), QPointF(48, 53), 8.5);
    silkLabel(s, QStringLiteral("ANALOG OUT"), QPointF(48, 64), 5);
    silkLabel(s, QStringLiteral("REV C"), QPointF(300, 362), 5);
}

// Decoupling and filter parts dotted along the free corridors.
void drawLoosePassives(Scene& s)
{
    // Position, direction and kind of a part, collected first so that one loop can draw and claim
    // them alike.
    struct Loose {
        QPointF c;
        bool vertical;
        Chip kind;
    };
    std::vector<Loose> parts;
    for (double x : {100.0, 114.0, 128.0, 142.0})
        parts.push_back({{x, 52}, false, Chip::Capacitor});
    // One row in two groups: up to x 232 capacitors, from 270 on resistors.
    for (double x : {190.0, 204.0, 218.0, 232.0, 270.0, 284.0, 298.0, 312.0})
        parts.push_back({{x, 50.5}, false, x < 250 ? Chip::Capacitor : Chip::Resistor});
    for (double x : {98.0, 110.0, 122.0, 134.0, 146.0, 158.0})
        parts.push_back({{x, 102}, false, Chip::Resistor});
    for (double y : {82.0, 96.0, 110.0, 128.0, 144.0, 160.0})
        parts.push_back({{338, y}, true, y < 120 ? Chip::Resistor : Chip::Capacitor});
    for (double y : {134.0, 150.0, 176.0, 196.0, 216.0, 236.0, 256.0, 276.0})
        parts.push_back({{389, y}, true, Chip::Resistor});
    for (double x : {214.0, 228.0, 242.0, 256.0})
        parts.push_back({{x, 353}, false, Chip::Capacitor});
    for (double x : {366.0, 380.0})
        parts.push_back({{x, 335}, true, Chip::Capacitor});
    for (const Loose& l : parts) {
        drawChipPart(s.flat, l.c, l.vertical, l.kind);
        // The claim turns with the part: 10 by 6 lying, 6 by 10 standing.
        s.layout.claim(centredRect(l.c, l.vertical ? 6 : 10, l.vertical ? 10 : 6), "passive");
    }
}

// The long tracks share the layer with the fan-out stubs and mounting holes drawn before them, and
// where they cross, the tracks lie on top.
void drawCopper(Scene& s)
{
    for (const Bundle& b : routedBundles())
        drawBundle(s.copper, b);
    drawIrqTracks(s.copper);
    drawPowerTracks(s.copper);
}

// ---------------------------------------------------------------------------
// Photographic finish

// Three passes of a running-sum box blur approximate a Gaussian.
void boxBlur(std::vector<float>& v, int w, int h, int radius)
{
    // Horizontal passes go into tmp and vertical ones back into v, so the result ends up in v. A
    // pass needs separate source and target, because it still reads values behind the position it
    // has just written.
    std::vector<float> tmp(v.size());
    auto pass = [&](const std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> std::size_t {
                // Beyond the ends the edge value is repeated, so the borders do not darken.
                i = std::clamp(i, 0, len - 1);
                return horizontal ? std::size_t(l) * w + i : std::size_t(i) * w + l;
            };
            float sum = 0;
            // The sum over 2 * radius + 1 values around position 0; from there on it slides.
            for (int i = -radius; i <= radius; ++i)
                sum += src[at(i)];
            for (int i = 0; i < len; ++i) {
                dst[at(i)] = sum / float(2 * radius + 1);
                sum += src[at(i + radius + 1)] - src[at(i - radius)];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(v, tmp, true);
        pass(tmp, v, false);
    }
}

QImage shadowOf(const QImage& layer, int radius, double strength)
{
    const int w = layer.width(), h = layer.height();
    // Just the layer's opacity is used; its colours play no part in the shadow.
    std::vector<float> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    boxBlur(alpha, w, h, radius);
    // Black fits the premultiplied format as it is, since 0 times any alpha stays 0. The strength
    // scales the blurred opacity: a solid area at 0.65 gets an alpha of 166.
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, int(std::lround(std::min(1.0, alpha[std::size_t(y) * w + x] * strength) * 255)));
    }
    return shadow;
}

// Parts are lit from the top left, so their shadows fall down and right.
void layWithShadow(QPainter& p, const QImage& layer, QPointF offset, int blur, double strength)
{
    // This painter is not scaled, unlike the layers' own, so the offset is converted here: 2.6
    // output pixels become 5.2 on the canvas.
    p.drawImage(offset * kSuper, shadowOf(layer, blur, strength));
    p.drawImage(0, 0, layer);
}

// Screen-printed ink has soft edges and lets a little of the mask through.
void laySilkscreen(QPainter& p, const QImage& silk)
{
    // Halving and enlarging again is the blur; the result has the original size, so both copies
    // line up.
    const QImage blurred = silk.scaled(silk.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .scaled(silk.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.setOpacity(0.55);
    p.drawImage(0, 0, blurred);
    // Solid ink is laid twice and covers 1 - 0.45 * 0.35, about 84 percent, of the mask. The soft
    // copy alone forms the fringe.
    p.setOpacity(0.65);
    p.drawImage(0, 0, silk);
    // The same painter lays the parts next, and they must be opaque.
    p.setOpacity(1.0);
}

QImage compose(Scene& s)
{
    QImage out = s.boardImage;
    {
        // In a scope of its own, so that this painter has ended before applyMaskTexture opens
        // another one on the same image.
        QPainter copper(&out);
        copper.drawImage(0, 0, s.copperImage);
    }
    // After the copper, to be seen on it, and before the silkscreen, which stays free of it.
    applyMaskTexture(out, s.rng);
    QPainter p(&out);
    laySilkscreen(p, s.silkImage);
    layWithShadow(p, s.flatImage, {0.6, 0.8}, 1, 0.55);
    // Tall parts come last, so that their longer and softer shadows fall on the chips as well.
    layWithShadow(p, s.tallImage, {2.6, 3.2}, 4, 0.65);
    return out;
}

// Uneven lamp light: brighter towards the top left, a vignette at the
// corners, a faint warm cast and a broad sheen on the glossy mask.
void applyLighting(QImage& img)
{
    const double w = img.width(), h = img.height();
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Positions are fractions of the image, so the light does not depend on its size.
            const double u = x / w, v = y / h;
            const double dx = u - 0.42, dy = v - 0.40;
            const double gradient = 1.10 - 0.22 * (u + v) / 2;
            const double vignette = 1.0 - 0.42 * (dx * dx + dy * dy);
            const double sx = u - 0.30, sy = v - 0.26;
            const double sheen = 18.0 * std::exp(-(sx * sx + sy * sy) / 0.045);
            // From 1.10 at the top left the gradient falls to 0.88 at the bottom right, where the
            // vignette adds a factor of about 0.71. A green of 100 becomes about 62 there.
            const double f = gradient * vignette;
            // The sheen is added, not multiplied, so it lifts dark parts by up to 18 as well. Red
            // gets slightly more and blue slightly less, which makes the warm cast.
            auto ch = [&](int c, double tint) { return std::clamp(int(std::lround(c * f * tint + sheen)), 0, 255); };
            line[x] = qRgb(ch(qRed(line[x]), 1.02), ch(qGreen(line[x]), 1.0), ch(qBlue(line[x]), 0.96));
        }
    }
}

// A lens is never perfectly sharp: blend in a little 3x3 Gaussian.
void soften(QImage& img, double amount)
{
    // Neighbours must be read from the unsoftened picture, since img is overwritten as the loop
    // goes.
    const QImage src = img.copy();
    const int w = img.width(), h = img.height();
    // Multiplied for rows and columns these give weights of 1, 2 and 4 that add up to 16, the
    // divisor used below.
    static constexpr int k[3] = {1, 2, 1};
    for (int y = 0; y < h; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // At the border the nearest pixel inside stands in for the ones outside.
                    const QRgb c = src.pixel(std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
                    const int wgt = k[i + 1] * k[j + 1];
                    r += qRed(c) * wgt;
                    g += qGreen(c) * wgt;
                    b += qBlue(c) * wgt;
                }
            const QRgb o = out[x];
            // Moves a channel part of the way to its blurred value. A lone 100 among zeros blurs
            // to 25 and with 0.45 becomes 66.
            auto blend = [amount](int a, double blurred) { return int(std::lround(a + (blurred / 16 - a) * amount)); };
            out[x] = qRgb(blend(qRed(o), r), blend(qGreen(o), g), blend(qBlue(o), b));
        }
    }
}

// Sensor grain: mostly luminance, a little colour.
void addGrain(QImage& img, Rng& rng, double luma, double chroma)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // One offset shared by the three channels gives the brightness grain; each channel
            // adds a smaller one of its own.
            const double l = rng.normal() * luma;
            auto ch = [&](int c) { return std::clamp(int(std::lround(c + l + rng.normal() * chroma)), 0, 255); };
            // Three statements rather than three arguments of qRgb, because the order of
            // evaluating arguments is open and each call draws random numbers.
            const int r = ch(qRed(line[x]));
            const int g = ch(qGreen(line[x]));
            const int b = ch(qBlue(line[x]));
            line[x] = qRgb(r, g, b);
        }
    }
}

// A few flecks of dust and lint that no bench is ever free of.
void scatterDust(QImage& img, Rng& rng, int count)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.uniform(0, img.width()), rng.uniform(0, img.height()));
        // Radii are in output pixels here, as the picture has already been reduced.
        const double r = rng.uniform(0.3, 0.8);
        p.setBrush(QColor(226, 228, 220, int(rng.uniform(40, 110))));
        p.drawEllipse(c, r, r * rng.uniform(0.6, 1.4));
    }
}

QImage photographicFinish(const QImage& canvas, Rng& rng)
{
    QImage img = canvas.scaled(kOutSize, kOutSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    applyLighting(img);
    // Dust is on the card, so the lens blur has to soften it; grain arises in the sensor and is
    // therefore added after the softening.
    scatterDust(img, rng, 24);
    soften(img, 0.45);
    addGrain(img, rng, 2.2, 0.9);
    return img;
}

// ---------------------------------------------------------------------------
// Output

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches
    // fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Baseline JFIF, written with libjpeg so the encoder settings are explicit.
bool writeJpeg(const QImage& image, const char* path)
{
    // Three bytes a pixel in the order red, green, blue, as JCS_RGB with three components expects.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file)
        return false;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Derives its defaults from in_color_space, so the input description has to be set before it,
    // and the quality after it, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg advances next_scanline itself as rows are written.
    while (cinfo.next_scanline < cinfo.image_height) {
        // Asks for each row's address, since a QImage may pad its rows. The cast is for libjpeg's
        // signature; rows are input and are not changed.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::ferror(file.get()) == 0;
}

// ---------------------------------------------------------------------------
// Application icon: a stylised card with the highlight ring the settings
// window uses, so the icon says what the program is for.

void drawIconCard(QPainter& p)
{
    const QRectF card(20, 44, 216, 168);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow falls down and right, as on the rendered card.
    p.drawRoundedRect(card.translated(5, 7), 16, 16);
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, QColor(58, 156, 92));
    g.setColorAt(1, QColor(22, 96, 54));
    p.setBrush(g);
    p.setPen(QPen(QColor(16, 70, 40), 3));
    p.drawRoundedRect(card, 16, 16);
    // The two tracks are drawn before the chips and the jumper, which cover their ends.
    p.setPen(QPen(QColor(80, 176, 108), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{112, 124}, {118, 124}, {128, 114}, {150, 114}});
    p.drawPolyline(QPolygonF{{40, 70}, {100, 70}, {116, 86}, {140, 86}});
}

void drawIconChips(QPainter& p)
{
    for (const QRectF& r : {QRectF(44, 112, 62, 40), QRectF(134, 120, 40, 32)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 196));
        // Leads stand 10 apart and stop 3 short of the right edge: the chip 62 wide gets six on
        // each side, at x 50 to 100.
        for (double x = r.left() + 6; x < r.right() - 3; x += 10) {
            p.drawRect(QRectF(x, r.top() - 6, 4, 6));
            p.drawRect(QRectF(x, r.bottom(), 4, 6));
        }
        p.setBrush(QColor(30, 30, 32));
        p.drawRoundedRect(r, 3, 3);
    }
}

void drawIconJumper(QPainter& p)
{
    const QRectF header(146, 56, 68, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 26));
    p.drawRoundedRect(header, 4, 4);
    p.setBrush(QColor(236, 194, 92));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(header.left() + 9 + col * 20, header.top() + 9 + row * 18, 10, 10));
    p.setBrush(QColor(204, 36, 32));
    // Covers the first column of pins and overhangs the header by 4 at the top and bottom.
    p.drawRoundedRect(QRectF(header.left() + 4, header.top() - 4, 26, header.height() + 8), 5, 5);
}

void drawIconBusConnector(QPainter& p)
{
    const QRectF strip(44, 176, 168, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 26));
    p.drawRoundedRect(strip, 3, 3);
    p.setBrush(QColor(236, 194, 92));
    // Contacts every 12 from x 50 to 206 make fourteen on this strip.
    for (double x = strip.left() + 6; x < strip.right() - 4; x += 12)
        p.drawRect(QRectF(x, strip.top() + 6, 6, 6));
}

void drawIconRing(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // A wider, translucent ring 2 lower and to the right is the shadow of the yellow one drawn
    // over it.
    p.setPen(QPen(QColor(0, 0, 0, 70), 12));
    p.drawEllipse(QPointF(182, 80), 56, 44);
    p.setPen(QPen(QColor(255, 214, 40), 9));
    p.drawEllipse(QPointF(180, 78), 56, 44);
}

void paintIcon(QPainter& p)
{
    drawIconCard(p);
    drawIconChips(p);
    drawIconBusConnector(p);
    drawIconJumper(p);
    // Last, because the ring runs across the jumper and the card's edge.
    drawIconRing(p);
}

// The same drawing at any size: the painter is scaled, never the pixels, so
// small icons stay as sharp as antialiasing makes them.
QImage drawIcon(int size = kIconSize)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 16 the factor is 0.0625 and the ring's line of 9 becomes about
    // 0.56 pixels.
    p.scale(double(size) / kIconSize, double(size) / kIconSize);
    paintIcon(p);
    return img;
}

bool writeIconSvg(const QString& path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kIconSize, kIconSize));
    // The view box matches the drawing's own coordinates, so paintIcon needs no scaling here.
    svg.setViewBox(QRect(0, 0, kIconSize, kIconSize));
    svg.setTitle("VX-4800 Settings");
    svg.setDescription("A PC/104 card with a highlighted jumper block");
    QPainter p;
    // Fails when the file cannot be opened for writing.
    if (!p.begin(&svg))
        return false;
    paintIcon(p);
    return p.end();
}

bool writeIconTheme(const QString& dir)
{
    const QString hicolor = dir + "/hicolor/";
    for (int size : kThemeIconSizes) {
        const QString apps = hicolor + QString("%1x%1/apps").arg(size);
        // mkpath also succeeds when the directory exists already. The first failure ends the run,
        // and the sizes written before it stay on disk.
        if (!QDir().mkpath(apps) || !drawIcon(size).save(apps + "/" + kIconName + ".png", "PNG"))
            return false;
    }
    const QString scalable = hicolor + "scalable/apps";
    return QDir().mkpath(scalable) && writeIconSvg(scalable + "/" + kIconName + ".svg");
}

// ---------------------------------------------------------------------------

QImage renderBoard(int& intrusions)
{
    // Reads the highlighted areas while being constructed, so they must have been loaded by now.
    Scene s;
    // Clips before the first stroke on either layer, since a clip does not affect what is already
    // drawn.
    clipCopperToFreeBoard(s.board);
    clipCopperToFreeBoard(s.copper);
    drawGroundFill(s);
    drawMountingHoles(s);
    drawRangeBlocks(s);
    drawAnalogOutConnector(s);
    drawControlConnector(s);
    drawPowerConnector(s);
    drawJp32(s);
    drawBaseAddressHeader(s);
    drawIrqHeader(s);
    drawBusConnectors(s);
    drawOutputAmplifiers(s);
    drawConverters(s);
    drawReference(s);
    drawBusLogic(s);
    drawPowerSupply(s);
    drawTopCorner(s);
    drawBranding(s);
    drawLoosePassives(s);
    drawCopper(s);
    // After the last part and label, because the search for free spots knows just what has been
    // claimed.
    scatterVias(s, 140);
    // Needs the complete claims as well, and the board painter still open.
    clearFillAroundParts(s);
    intrusions = s.layout.report();
    s.finish();
    // compose draws its texture from the generator before the finish takes dust and grain from it.
    return photographicFinish(compose(s), s.rng);
}

struct Options {
    const char* board = nullptr;
    // The default path comes from the build as a macro.
    const char* layout = GEN_BOARD_LAYOUT;
    const char* icon = nullptr;
    const char* iconTheme = nullptr;
};

// Fails on an unknown option, on an option without its value, on a second output name and when no
// output is given. A repeated option keeps the last value, and an output name must not start with
// a dash.
bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--layout" && i + 1 < argc)
            o.layout = argv[++i];
        else if (arg == "--icon" && i + 1 < argc)
            o.icon = argv[++i];
        else if (arg == "--icon-theme" && i + 1 < argc)
            o.iconTheme = argv[++i];
        else if (!o.board && !arg.starts_with("-"))
            o.board = argv[i];
        else
            return false;
    }
    return o.board != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    Options opts;
    if (!parseArgs(argc, argv, opts)) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg [--layout LAYOUT.json] [--icon ICON.png] [--icon-theme DIR]\n",
                     argv[0]);
        // Wrong arguments end with 64, failures during the work with 1, so a calling script can
        // tell them apart.
        return 64;
    }
    // Only fonts are needed, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor reads the platform variable, so that is set first; the application object
    // must exist before text is drawn with a QFont.
    QGuiApplication app(argc, argv);
    // Fills the store that renderBoard's Scene depends on; a layout with missing or surplus
    // circles stops the program here.
    if (!readHighlightedAreas(QString::fromLocal8Bit(opts.layout), areaStore()))
        return 1;

    int intrusions = 0;
    const QImage board = renderBoard(intrusions);
    // Checked before the first file is opened, so a picture already at the output path is left as
    // it was.
    if (intrusions > 0) {
        std::fprintf(stderr, "refusing to write: parts lie in highlighted areas\n");
        return 1;
    }
    if (!writeJpeg(board, opts.board)) {
        std::fprintf(stderr, "cannot write %s\n", opts.board);
        return 1;
    }
    // The board has been written by this point and stays even when an icon fails.
    if (opts.icon && !drawIcon().save(QString::fromLocal8Bit(opts.icon), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", opts.icon);
        return 1;
    }
    if (opts.iconTheme && !writeIconTheme(QString::fromLocal8Bit(opts.iconTheme))) {
        std::fprintf(stderr, "cannot write the icons into %s\n", opts.iconTheme);
        return 1;
    }
    return 0;
}
