// Highlight circles: the blend of their three looks, names derived from the
// title, linking, and the shared-panel rule.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "CircleLooks.h"
#include "CircleNames.h"
#include "EllipseShade.h"
#include "EllipseShadePaths.h"
#include "Form.h"
#include "MainMenu.h"
#include "RadioPanel.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include <bit>
#include <cmath>
#include <iostream>
#include <random>

namespace {
// A photograph of random opaque pixels.
TBitmap RandomPhoto(TPoint size, std::mt19937& random)
{
    TBitmap photo(size.X, size.Y);
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x)
            reinterpret_cast<uint32_t*>(photo.ScanLine(y))[x] = random() | 0xFF000000u;
    return photo;
}

TColor Mix(TColor a, TColor b, double wa)
{
    auto ch = [&](int shift) {
        double v = ((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * (1 - wa);
        return static_cast<TColor>(std::nearbyint(v)) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

TBitmap Filled(int w, int h, TColor c)
{
    TBitmap b(w, h);
    b.Canvas().Brush.Color = c;
    b.Canvas().FillRect({0, 0, w, h});
    return b;
}

// Classes of their own, derived from the board and the circle: the board and
// its circles work only with each other's exact class.
class TOtherBoard : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
};

class TOtherCircle : public TBoardHighlight {
public:
    using TBoardHighlight::TBoardHighlight;
};

struct Board {
    TForm form{nullptr};
    TBoardImage* image = new TBoardImage(&form);
    Board()
    {
        image->SetParent(&form);
        image->SetPictureSource(QStringLiteral(":/assets/board.jpg"));
    }
    // At the board's middle rows, which its window shows: the board stands
    // centred on a smaller window.
    TBoardHighlight* Circle(const char* title, THighlightType type = htSettings, int left = 0)
    {
        auto* h = new TBoardHighlight(&form);
        h->SetParent(image);
        h->SetBounds(left, 150, 65, 25);
        h->SetHighlightType(type);
        h->SetTitle(QString::fromLatin1(title));
        h->SetCreatePopup(false);
        return h;
    }
};
}  // namespace

class BoardHighlightTest : public SeamTest {};

TEST_F(BoardHighlightTest, ShadeEllipseBlendsTheRingAndTheInside)
{
    const TColor photo = 0x00204060;
    TBitmap normal = Filled(65, 65, photo), glow = Filled(65, 65, photo);
    ShadeEllipse(normal, clYellow, 0.5f, false);
    ShadeEllipse(glow, clYellow, 1.0f, true);
    // (4, 32) lies on the ring's peak: an even mix, and white in the glow.
    EXPECT_EQ(normal.Pixel(4, 32), Mix(photo, clYellow, 0.5));
    EXPECT_EQ(glow.Pixel(4, 32), clWhite);
    // (8, 32) is inside radius 0.77: weight 0.16.
    EXPECT_EQ(normal.Pixel(8, 32), Mix(photo, clYellow, 1 - 0.16 * 0.5));
    for (TPoint p : {TPoint{0, 32}, TPoint{0, 0}, TPoint{64, 0}, TPoint{0, 64}, TPoint{64, 64}}) {
        EXPECT_EQ(normal.Pixel(p.X, p.Y), photo);
        EXPECT_EQ(glow.Pixel(p.X, p.Y), photo);
    }
    // Halves go to the even neighbour: blue 5 mixed half with yellow's 0 is 2.
    TBitmap odd = Filled(65, 65, 0x00050301);
    ShadeEllipse(odd, clYellow, 0.5f, false);
    EXPECT_EQ((odd.Pixel(4, 32) >> 16) & 0xFF, 2);
    TBitmap thin = Filled(1, 30, photo);  // too thin to have an inside
    ShadeEllipse(thin, clYellow, 0.5f, false);
    EXPECT_EQ(thin.Pixel(0, 10), photo);
}

// The vector path must give the plain path's pixels exactly: every circle
// size of the layout and awkward ones, odd strengths (above 1 the sums leave
// 0..255 and are clamped), all colours, glow on and off, over random photos.
TEST_F(BoardHighlightTest, FastShadingEqualsThePlainDefinition)
{
    std::mt19937 random(7);
    const TPoint sizes[] = {{65, 25}, {57, 33}, {41, 113}, {49, 193}, {36, 57}, {57, 49}, {13, 21},
                            {2, 2},   {3, 2},   {2, 9},    {5, 5},    {200, 3}, {1, 7}};
    const float strengths[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.3f, 1.7f, 3.0f};
    const TColor colors[] = {0x0000FFFF, 0x00FF0000, 0x000000FF, 0x00123456, 0x00FFFFFF, 0};
    for (TPoint size : sizes) {
        const TRingWeights weights = RingWeights(size.X, size.Y);
        const TRingWeights plainWeights = PlainShadePath().Weights(size.X, size.Y);
        for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x) {
                const float w = weights.Weight[static_cast<size_t>(y) * size.X + x];
                ASSERT_EQ(std::bit_cast<uint32_t>(w),
                          std::bit_cast<uint32_t>(plainWeights.Weight[static_cast<size_t>(y) * size.X + x]))
                    << size.X << "x" << size.Y << " at " << x << "," << y;
                const bool inside = x >= weights.First[y] && x < weights.Last[y];
                ASSERT_EQ(inside, w >= 0.0f) << x << "," << y;
            }
        const TBitmap photo = RandomPhoto(size, random);
        for (float strength : strengths)
            for (TColor color : colors) {
                TBitmap fast[2] = {photo, photo}, plain[2] = {photo, photo};
                for (int glow = 0; glow < 2; ++glow) {
                    ShadeLook({&fast[glow], strength, glow == 1}, weights, color);
                    PlainShadePath().Shade({&plain[glow], strength, glow == 1}, weights, color);
                }
                for (int i = 0; i < 2; ++i)
                    ASSERT_EQ(fast[i].Image(), plain[i].Image())
                        << size.X << "x" << size.Y << " strength " << strength << " colour " << color << " glow " << i;
            }
    }
}

// Two pixels of a 65 by 25 circle (the "DAC Range" size), worked through by
// hand. Each value the blend names is rounded to float once, from its exact
// operands; in brackets what rounding the product inside u or v, or each
// square inside d, on its own as well would give instead.
//
// kx = 2/64 = 1/32 exactly; ky = float(2/24) = 11184811 / 2^27.
// (42, 21): u = 42/32 - 1 = 0.3125. 21·ky = 1.75 + 2^-24, so v = 0.75 + 2^-24,
//   a float [21·ky rounds to 1.75 first, a tie to even: v = 0.75].
//   u² + v² = 0.66015625 + 1.5·2^-24 + 2^-48, so d = 0.66015625 + 2^-23
//   [0.66015625]; the root 0.8125 + 2^-24 [0.8125]; w = 1 - 8·(0.0625 - 2^-24)
//   = 0.5 + 2^-21 [0.5]. A yellow circle's normal look, strength 0.5:
//   a = 0.25 + 2^-22, b = 0.75 - 2^-22. Over red 1, green 1, blue 2: red and
//   green 1·b + 255·a = 64.5 + 254·2^-22, which rounds to 65 [64.5, a tie: 64];
//   blue 2·b = 1.5 - 2^-21, which rounds to 1 [1.5: 2].
// (7, 7): u = 7/32 - 1 = -0.78125. 7·ky - 1 = -55924051 / 2^27, so
//   v = -13981013 / 2^25 = -0.416666657 [-0.416666627]; d = 0.783962667
//   [0.783962607]; the root 0.885416687; w = 0.916666508 [0.916666985]. In
//   the glow 2w > 1: the core is white and w := 2 - 2w = 0.166666985, so
//   blue = 255·(1 - w) = 212.49992, which rounds to 212 [212.50016: 213].
TEST_F(BoardHighlightTest, TheBlendRoundsEachNamedValueOnce)
{
    for (const TShadePath* path : {&PlainShadePath(), VectorShadePath()}) {
        if (!path)
            continue;  // no vector path on this processor
        SCOPED_TRACE(path == &PlainShadePath() ? "the plain path" : "the vector path");
        const TRingWeights weights = path->Weights(65, 25);
        // Compared bit for bit: the readings differ in the last bits only.
        EXPECT_EQ(std::bit_cast<uint32_t>(weights.Weight[21 * 65 + 42]), std::bit_cast<uint32_t>(0.5f + 0x1p-21f));
        EXPECT_EQ(std::bit_cast<uint32_t>(weights.Weight[7 * 65 + 7]), std::bit_cast<uint32_t>(0.916666508f));

        TBitmap normal = Filled(65, 25, 0x00020101), glow = Filled(65, 25, 0x00020101);
        path->Shade({&normal, 0.5f, false}, weights, clYellow);
        path->Shade({&glow, 1.0f, true}, weights, clYellow);
        EXPECT_EQ(normal.Pixel(42, 21), TColor(0x00014141));
        EXPECT_EQ(glow.Pixel(7, 7), TColor(0x00D4FFFF));
    }
}

// Each look is blended the first time it is shown, yet all three are those
// of the moment the looks were made: the photograph beneath the circle then,
// in the tint and strengths of its kind then, whatever moved or changed since
// and in whichever order the looks are first asked for.
TEST_F(BoardHighlightTest, LooksAreTheBlendOfThePhotographUnderTheCircle)
{
    Board b;
    TBoardHighlight* h = b.Circle("Base Address");
    h->SetBounds(144, 288, 57, 33);
    h->BuildShades();
    h->SetBounds(0, 0, 57, 33);
    h->SetHighlightType(htOptions);
    const QImage& photo = b.image->Picture().Graphic()->Image();
    TBitmap expected(57, 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 57; ++x)
            reinterpret_cast<uint32_t*>(expected.ScanLine(y))[x] = photo.pixel(144 + x, 288 + y);
    TBitmap medium = expected, glow = expected;
    ShadeEllipse(expected, clYellow, 0.5f, false);
    ShadeEllipse(medium, clYellow, 0.75f, false);
    ShadeEllipse(glow, clYellow, 1.0f, true);
    EXPECT_EQ(h->GlowImage().Image(), glow.Image());
    EXPECT_EQ(h->NormalImage().Image(), expected.Image());
    EXPECT_EQ(h->MediumImage().Image(), medium.Image());
    EXPECT_EQ(h->GlowImage().Image(), glow.Image()) << "a look shaded twice";
}

TEST_F(BoardHighlightTest, TitlesGiveCaptionAndIdentifier)
{
    struct Case {
        const char* title;
        const char* caption;
        const char* ident;
    } cases[] = {
        {"DAC Range (CH1 && CH2)", "DAC Range (CH1  CH2)", "DACRangeCH1CH2"},
        {"&IRQ Level", "IRQ Level", "IRQLevel"},
        {"Base Address", "Base Address", "BaseAddress"},
        {"", "", ""},
        {"_ok1", "_ok1", "_ok1"},
        {"12 Volt", "12 Volt", "Volt"},
        {"&&", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripAmpersands(QString::fromLatin1(c.title)), QString::fromLatin1(c.caption)) << c.title;
        EXPECT_EQ(MakeIdentName(QString::fromLatin1(c.title)), QString::fromLatin1(c.ident)) << c.title;
    }
}

TEST_F(BoardHighlightTest, LinkedCirclesLightTogetherOnce)
{
    Board b;
    // Side by side: a repaint of one is no repaint of another.
    TBoardHighlight* a = b.Circle("DAC Range", htSettings, 0);
    TBoardHighlight* other = b.Circle("Base Address", htSettings, 70);
    TBoardHighlight* c = b.Circle("DAC Range", htSettings, 140);
    TBoardHighlight* blue = b.Circle("DAC Range", htOptions, 210);
    auto* derived = new TOtherCircle(&b.form);
    derived->SetParent(b.image);
    derived->SetBounds(280, 150, 65, 25);
    derived->SetTitle(QStringLiteral("DAC Range"));
    derived->SetCreatePopup(false);
    a->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(a->Hot());
    EXPECT_TRUE(c->Hot());
    EXPECT_FALSE(other->Hot());
    EXPECT_FALSE(blue->Hot());  // same title, other kind: not linked
    EXPECT_FALSE(derived->Hot());  // a class of its own: not linked either
    // Without a popup, leaving does not clear Hot.
    a->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(a->Hot());
    TPaintCounter paints(c);
    a->Perform(CM_MOUSEENTER, 0, 0);  // already hot: nothing, no forwarding
    EXPECT_EQ(paints(), 0);
}

TEST_F(BoardHighlightTest, SetPopupActiveRaisesEachLinkedCircleExactlyOnce)
{
    Board b;
    TBoardHighlight* a = b.Circle("DAC Range", htSettings, 0);
    TBoardHighlight* x = b.Circle("Other", htSettings, 70);
    TBoardHighlight* c = b.Circle("DAC Range", htSettings, 140);
    TBoardHighlight* d = b.Circle("DAC Range", htSettings, 210);
    std::map<TBoardHighlight*, std::unique_ptr<TPaintCounter>> paints;
    for (auto* h : {a, x, c, d})
        paints[h] = std::make_unique<TPaintCounter>(h);
    c->SetPopupActive(true, true);
    for (auto* h : {a, c, d}) {
        EXPECT_TRUE(h->PopupActive());
        EXPECT_EQ((*paints[h])(), 1);
    }
    EXPECT_EQ((*paints[x])(), 0);
    EXPECT_FALSE(x->PopupActive());
    // The raised circles now come last, in the order they were raised.
    EXPECT_EQ(b.image->Controls(0), x);
    EXPECT_EQ(b.image->Controls(1), c);
}

TEST_F(BoardHighlightTest, APanelIsSharedOnlyWithinALinkGroup)
{
    Board b;
    auto* panel = new TRadioPanel(&b.form);
    TBoardHighlight* range = b.Circle("DAC Range");
    TBoardHighlight* range2 = b.Circle("DAC Range");
    TBoardHighlight* base = b.Circle("Base Address");
    range->SetRadioPanel(panel);
    range2->SetRadioPanel(panel);
    base->SetRadioPanel(panel);
    EXPECT_EQ(range2->RadioPanel(), panel);
    EXPECT_EQ(base->RadioPanel(), nullptr);
}

// Off a board, or on a board of a class derived from it, a circle lights,
// shows its popup and pins it on a click, but has no linked circles and adds
// nothing to a menu.
TEST_F(BoardHighlightTest, ACircleOffABoardHasNoLinksAndNoMenu)
{
    for (bool onDerivedBoard : {false, true}) {
        SCOPED_TRACE(onDerivedBoard ? "on a derived board" : "on a form");
        TForm form(nullptr);
        auto* menu = new TMainMenu(&form);
        TWinControl* parent = &form;
        if (onDerivedBoard) {
            auto* board = new TOtherBoard(&form);
            board->SetParent(&form);
            board->SetMenu(menu);
            parent = board;
        }
        auto* h = new TBoardHighlight(&form);
        h->SetParent(parent);
        h->SetTitle(QStringLiteral("Alone"));
        auto* twin = new TBoardHighlight(&form);
        twin->SetParent(parent);
        twin->SetTitle(QStringLiteral("Alone"));
        h->Prepare();
        EXPECT_TRUE(h->LinkedCircles().empty());
        EXPECT_EQ(h->BoardMenu(), nullptr);
        EXPECT_EQ(menu->Items()->Count(), 0);
        h->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_FALSE(twin->Hot());
        ASSERT_NE(h->Popup(), nullptr);
        h->Click();
        EXPECT_TRUE(h->Pinned());
    }
}

// What each kind of circle shows over a grey board, read off the look it
// paints in each state: the resting, the medium (hot or active) and the
// glowing look (hot and active). (4, 32) of a 65 by 65 circle is the ring's
// peak, (8, 32) lies inside radius 0.77 (weight 0.16). The glow's peak is
// white whatever the kind; its inside carries the tint at twice the weight.
TEST_F(BoardHighlightTest, EachKindShowsItsTintInEveryLook)
{
    constexpr TColor grey = 0x00808080;
    struct Case {
        THighlightType type;
        TColor tint;
        double normal, medium;  // the tint's share at the ring's peak
    } cases[] = {
        {htSettings, 0x0000FFFF, 0.5, 0.75},
        {htOptions, 0x00FF0000, 0.25, 0.5},
        {htCalibration, 0x000000FF, 0.5, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TForm form(nullptr);
        auto* board = new TBoardImage(&form);
        board->SetParent(&form);
        board->SetColor(grey);
        auto* h = new TBoardHighlight(&form);
        h->SetParent(board);
        h->SetBounds(0, 0, 65, 65);
        h->SetHighlightType(c.type);
        h->SetCreatePopup(false);
        h->BuildShades();
        auto shown = [&](TPoint p) { return h->CurrentImage().Pixel(p.X, p.Y); };
        const TPoint peak{4, 32}, inside{8, 32}, outside{0, 0};

        EXPECT_EQ(shown(peak), Mix(grey, c.tint, 1 - c.normal));
        EXPECT_EQ(shown(inside), Mix(grey, c.tint, 1 - 0.16 * c.normal));
        EXPECT_EQ(shown(outside), grey);
        h->Perform(CM_MOUSEENTER, 0, 0);  // hot
        EXPECT_EQ(shown(peak), Mix(grey, c.tint, 1 - c.medium));
        h->SetPopupActive(true, true);  // hot and active: the glow
        EXPECT_EQ(shown(peak), clWhite);
        EXPECT_EQ(shown(inside), Mix(grey, c.tint, 1 - 0.32));
        EXPECT_EQ(shown(outside), grey);
    }
}

namespace {
// The shading rule stated on its own, pixel by pixel: every value it names
// (kx, ky, u, v, d, the root of d, w, a, b) is its exact value rounded to
// float once. Exact here means computed in 113-bit binary floating point,
// where every one of these sums and products of floats is exact.
using Exact = __float128;

float RuleWeight(int x, int y, int W, int H)
{
    const float kx = static_cast<float>(Exact(2) / Exact(W - 1));
    const float ky = static_cast<float>(Exact(2) / Exact(H - 1));
    const float u = static_cast<float>(Exact(x) * Exact(kx) - 1);
    const float v = static_cast<float>(Exact(y) * Exact(ky) - 1);
    const float d = static_cast<float>(Exact(u) * Exact(u) + Exact(v) * Exact(v));
    if (d >= 1.0f)
        return -1.0f;
    if (Exact(d) * 10000 < 5929)  // inside radius 0.77
        return 0.16f;
    const float root = std::sqrt(d);  // IEEE square roots are rounded once
    const Exact off = Exact(root) - Exact(0.875f);
    return static_cast<float>(1 - 8 * (off < 0 ? -off : off));
}

uint8_t RuleChannel(int base, int tint, float w, float strength, bool glow)
{
    if (glow) {
        w = static_cast<float>(2 * Exact(w));
        if (w > 1.0f) {
            base = 255;
            w = static_cast<float>(2 - Exact(w));
        }
    }
    const float a = static_cast<float>(Exact(w) * Exact(strength));
    const float b = static_cast<float>(1 - Exact(a));
    // The channel's sum is formed in double precision.
    double sum =
        static_cast<double>(base) * static_cast<double>(b) + static_cast<double>(tint) * static_cast<double>(a);
    sum = sum < 0 ? 0 : (sum > 255 ? 255 : sum);
    const auto low = static_cast<int>(sum);  // truncates: sum >= 0
    const double rest = sum - low;
    return static_cast<uint8_t>(rest > 0.5 || (rest == 0.5 && low % 2 == 1) ? low + 1 : low);
}
}  // namespace

// Both ways of shading, the plain one and the vector one, held to the rule on
// the circle sizes of the layout and awkward ones, with strengths that push
// the sums past 0..255, every kind's colour, glow on and off. The vector way
// is checked wherever the processor can run it.
TEST_F(BoardHighlightTest, EveryShadingPathFollowsTheRule)
{
    const TShadePath* vector = VectorShadePath();
    if (!vector)
        std::cout << "[ NOTE     ] no AVX2 here: only the plain shading is checked\n";
    std::mt19937 random(11);
    const TPoint sizes[] = {{65, 25}, {57, 33}, {41, 113}, {49, 193}, {65, 65}, {13, 21}, {2, 2}, {3, 7}, {200, 3}};
    const float strengths[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.3f, 1.7f};
    const TColor colors[] = {0x0000FFFF, 0x00FF0000, 0x000000FF, 0x00123456};
    for (const TShadePath* path : {&PlainShadePath(), vector}) {
        if (!path)
            continue;
        SCOPED_TRACE(path == &PlainShadePath() ? "the plain path" : "the vector path");
        for (TPoint size : sizes) {
            const TRingWeights weights = path->Weights(size.X, size.Y);
            for (int y = 0; y < size.Y; ++y)
                for (int x = 0; x < size.X; ++x)
                    ASSERT_EQ(std::bit_cast<uint32_t>(weights.Weight[static_cast<size_t>(y) * size.X + x]),
                              std::bit_cast<uint32_t>(RuleWeight(x, y, size.X, size.Y)))
                        << size.X << "x" << size.Y << " at " << x << "," << y;
            const TBitmap photo = RandomPhoto(size, random);
            for (float strength : strengths)
                for (TColor color : colors) {
                    TBitmap looks[2] = {photo, photo};
                    for (int glow = 0; glow < 2; ++glow)
                        path->Shade({&looks[glow], strength, glow == 1}, weights, color);
                    for (int glow = 0; glow < 2; ++glow)
                        for (int y = 0; y < size.Y; ++y)
                            for (int x = 0; x < size.X; ++x) {
                                const float w = RuleWeight(x, y, size.X, size.Y);
                                const uint8_t* was = photo.ScanLine(y) + 4 * x;
                                const uint8_t* is = looks[glow].ScanLine(y) + 4 * x;
                                for (int c = 0; c < 3; ++c) {
                                    const int tint = static_cast<int>((color >> (8 * (2 - c))) & 0xFF);
                                    const int expected = w < 0 ? was[c] : RuleChannel(was[c], tint, w, strength, glow);
                                    ASSERT_EQ(is[c], expected)
                                        << size.X << "x" << size.Y << " at " << x << "," << y << " channel " << c
                                        << " strength " << strength << " colour " << color << " glow " << glow;
                                }
                            }
                }
        }
    }
}
