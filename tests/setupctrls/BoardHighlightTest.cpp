// Highlight circles: the blend of their three looks, names derived from the
// title, linking, and the shared-panel rule.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "EllipseShade.h"
#include "Form.h"
#include "RadioPanel.h"
#include "TestSupport.h"

#include <random>

namespace {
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

struct Board {
    TForm form{nullptr};
    TBoardImage* image = new TBoardImage(&form);
    Board()
    {
        image->SetParent(&form);
        image->SetPictureSource(QStringLiteral(":/assets/board.jpg"));
    }
    TBoardHighlight* Circle(const char* title, THighlightType type = htSettings, int left = 0)
    {
        auto* h = new TBoardHighlight(&form);
        h->SetParent(image);
        h->SetBounds(left, 0, 65, 25);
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
                            {2, 2}, {3, 2}, {2, 9}, {5, 5}, {200, 3}, {1, 7}};
    const float strengths[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.3f, 1.7f, 3.0f};
    const TColor colors[] = {0x0000FFFF, 0x00FF0000, 0x000000FF, 0x00123456, 0x00FFFFFF, 0};
    for (TPoint size : sizes) {
        const TRingWeights weights = RingWeights(size.X, size.Y);
        // The weights follow the single-precision steps one by one.
        if (size.X >= 2 && size.Y >= 2) {
            const float kx = 2.0f / static_cast<float>(size.X - 1), ky = 2.0f / static_cast<float>(size.Y - 1);
            for (int y = 0; y < size.Y; ++y)
                for (int x = 0; x < size.X; ++x) {
                    const float u = static_cast<float>(x) * kx - 1.0f, v = static_cast<float>(y) * ky - 1.0f;
                    const float uu = u * u, vv = v * v, d = uu + vv;
                    const float root = std::sqrt(d), off = std::fabs(root - 0.875f), ring = 1.0f - 8.0f * off;
                    const float expected = d >= 1.0f ? -1.0f : d < 0.5929f ? 0.16f : ring;
                    ASSERT_EQ(weights.Weight[static_cast<size_t>(y) * size.X + x], expected) << x << "," << y;
                    const bool inside = x >= weights.First[y] && x < weights.Last[y];
                    ASSERT_EQ(inside, d < 1.0f) << x << "," << y;
                }
        }
        TBitmap photo(size.X, size.Y);
        for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x)
                reinterpret_cast<uint32_t*>(photo.ScanLine(y))[x] = random() | 0xFF000000u;
        for (float strength : strengths)
            for (TColor color : colors) {
                TBitmap fast[2] = {photo, photo}, plain[2] = {photo, photo};
                const TLook fastLooks[] = {{&fast[0], strength, false}, {&fast[1], strength, true}};
                const TLook plainLooks[] = {{&plain[0], strength, false}, {&plain[1], strength, true}};
                ShadeLooks(fastLooks, 2, weights, color);
                ShadeLooks(plainLooks, 2, weights, color, true);
                for (int i = 0; i < 2; ++i)
                    ASSERT_EQ(fast[i].Image(), plain[i].Image())
                        << size.X << "x" << size.Y << " strength " << strength << " colour " << color << " glow " << i;
            }
    }
}

TEST_F(BoardHighlightTest, LooksAreTheBlendOfThePhotographUnderTheCircle)
{
    Board b;
    TBoardHighlight* h = b.Circle("Base Address");
    h->SetBounds(144, 288, 57, 33);
    h->BuildShades();
    const QImage& photo = b.image->Picture().Graphic()->Image();
    TBitmap expected(57, 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 57; ++x)
            reinterpret_cast<uint32_t*>(expected.ScanLine(y))[x] = photo.pixel(144 + x, 288 + y);
    TBitmap medium = expected;
    ShadeEllipse(expected, clYellow, 0.5f, false);
    ShadeEllipse(medium, clYellow, 0.75f, false);
    EXPECT_EQ(h->NormalImage().Image(), expected.Image());
    EXPECT_EQ(h->MediumImage().Image(), medium.Image());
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
    TBoardHighlight* a = b.Circle("DAC Range");
    TBoardHighlight* other = b.Circle("Base Address");
    TBoardHighlight* c = b.Circle("DAC Range");
    TBoardHighlight* blue = b.Circle("DAC Range", htOptions);
    a->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(a->Hot());
    EXPECT_TRUE(c->Hot());
    EXPECT_FALSE(other->Hot());
    EXPECT_FALSE(blue->Hot());  // same title, other kind: not linked
    // Without a popup, leaving does not clear Hot.
    a->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(a->Hot());
    int before = c->InvalidateCount();
    a->Perform(CM_MOUSEENTER, 0, 0);  // already hot: nothing, no forwarding
    EXPECT_EQ(c->InvalidateCount(), before);
}

TEST_F(BoardHighlightTest, SetPopupActiveRaisesEachLinkedCircleExactlyOnce)
{
    Board b;
    TBoardHighlight* a = b.Circle("DAC Range");
    TBoardHighlight* x = b.Circle("Other");
    TBoardHighlight* c = b.Circle("DAC Range");
    TBoardHighlight* d = b.Circle("DAC Range");
    std::map<TBoardHighlight*, int> paints;
    for (auto* h : {a, c, d})
        paints[h] = h->InvalidateCount();
    c->SetPopupActive(true, true);
    for (auto* h : {a, c, d}) {
        EXPECT_TRUE(h->PopupActive());
        EXPECT_EQ(h->InvalidateCount(), paints[h] + 1);
    }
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

TEST_F(BoardHighlightTest, ACircleOffABoardHasNoLinksAndNoMenu)
{
    TForm form(nullptr);
    auto* h = new TBoardHighlight(&form);
    h->SetParent(&form);
    h->SetTitle(QStringLiteral("Alone"));
    auto* twin = new TBoardHighlight(&form);
    twin->SetParent(&form);
    twin->SetTitle(QStringLiteral("Alone"));
    h->Prepare();
    EXPECT_TRUE(h->LinkedCircles().empty());
    EXPECT_EQ(h->BoardMenu(), nullptr);
    h->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(twin->Hot());
    ASSERT_NE(h->Popup(), nullptr);
    h->Click();
    EXPECT_TRUE(h->Pinned());
}
