// The jumper drawings: pixels of the worked sizes, the turned picture, the
// deferred size exchange, property writes, clicks and radio grouping.
#include "Colors.h"
#include "LayoutReader.h"
#include "RadioPanel.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor kPanelColor = 0x00336699;

// A jumper class of its own: neither its background nor the radio grouping
// treats it as a plain two-pin jumper.
class TMarkedJumper : public TTwoJumper {
public:
    using TTwoJumper::TTwoJumper;
};

// A container that merely derives from the feature panel.
class TOtherPanel : public TRadioPanel {
public:
    using TRadioPanel::TRadioPanel;
};

// A feature panel in a colour no jumper part uses, owning every jumper made.
class JumperTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        panel = std::make_unique<TRadioPanel>(nullptr);
        panel->SetColor(kPanelColor);
    }

    template <typename T>
    T* Make(TWinControl* parent = nullptr)
    {
        auto* j = new T(panel.get());
        j->SetParent(parent ? parent : panel.get());
        return j;
    }

    std::unique_ptr<TRadioPanel> panel;
};

// The tests paint a jumper by grabbing it: Qt runs the whole paint, as on the
// screen, and the picture it drew stays in OutputBitmap.
TColor Px(const TJumperBase& j, int x, int y) { return j.OutputBitmap().Pixel(x, y); }

// ---------------------------------------------------------------------------
// Pixels of the worked sizes

// What a probed pixel must show. The *Frame roles are black with a frame
// (bsSingle) and the fill of their shape without one.
enum class Role { Background, Pin, Base, Shunt, Black, BaseFrame, ShuntFrame, NotPin };

struct Probe {
    int x, y;
    Role role;
};

enum class Kind { Two, Three };

struct PixelCase {
    const char* name;
    Kind kind;
    int state;  // Closed for two pins, TJumperState for three
    std::vector<Probe> probes;
};

// Pin boxes: two pins (8,6,14,12) and (20,6,26,12) at 34x18; three pins
// (7,6,13,12), (18,6,24,12) and (30,6,36,12) at 43x18. Each box's extreme
// pixels are pin coloured, the pixels just outside it are not.
std::vector<Probe> PinProbes(Kind kind)
{
    std::vector<TRect> boxes = kind == Kind::Two ? std::vector<TRect>{{8, 6, 14, 12}, {20, 6, 26, 12}}
                                                 : std::vector<TRect>{{7, 6, 13, 12}, {18, 6, 24, 12}, {30, 6, 36, 12}};
    std::vector<Probe> probes;
    for (const TRect& b : boxes) {
        int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
        probes.insert(probes.end(), {{cx, cy, Role::Pin},
                                     {b.Left, cy, Role::Pin},
                                     {b.Right - 1, cy, Role::Pin},
                                     {cx, b.Top, Role::Pin},
                                     {cx, b.Bottom - 1, Role::Pin},
                                     {b.Left - 1, cy, Role::NotPin},
                                     {b.Right, cy, Role::NotPin},
                                     {cx, b.Top - 1, Role::NotPin},
                                     {cx, b.Bottom, Role::NotPin}});
    }
    return probes;
}

const std::vector<PixelCase>& PixelCases()
{
    static const std::vector<PixelCase> cases = {
        {"two-pin open",
         Kind::Two,
         false,
         {// body (1,1,33,17) with 9x9 corners on the panel
          {0, 0, Role::Background},
          {0, 9, Role::Background},
          {33, 9, Role::Background},
          {16, 17, Role::Background},
          {1, 1, Role::Background},
          {32, 16, Role::Background},  // cut off by the round corners
          {1, 9, Role::BaseFrame},
          {32, 9, Role::BaseFrame},
          {16, 1, Role::BaseFrame},
          {16, 16, Role::BaseFrame},
          {16, 3, Role::Base},
          {17, 9, Role::Base},
          {7, 9, Role::Base},
          {26, 9, Role::Base}}},
        {"two-pin closed",
         Kind::Two,
         true,
         {// the shunt (0,0,34,18) hides everything
          {0, 0, Role::ShuntFrame},
          {33, 17, Role::ShuntFrame},
          {0, 9, Role::ShuntFrame},
          {16, 17, Role::ShuntFrame},
          {1, 1, Role::Shunt},
          {16, 3, Role::Shunt},
          {17, 9, Role::Shunt},
          {7, 9, Role::Shunt},
          {26, 9, Role::Shunt}}},
        {"three-pin open",
         Kind::Three,
         jsOpen,
         {// body (1,1,42,17) with 9x9 corners on the panel
          {0, 0, Role::Background},
          {0, 9, Role::Background},
          {42, 9, Role::Background},
          {21, 17, Role::Background},
          {1, 1, Role::Background},
          {41, 16, Role::Background},
          {1, 9, Role::BaseFrame},
          {41, 9, Role::BaseFrame},
          {21, 1, Role::BaseFrame},
          {21, 16, Role::BaseFrame},
          {15, 9, Role::Base},
          {26, 9, Role::Base},
          {27, 9, Role::Base},
          {21, 3, Role::Base}}},
        {"three-pin left",
         Kind::Three,
         jsLeft,
         {// shunt (0,0,27,18), outlined in black whatever the frame
          {0, 0, Role::Black},
          {26, 0, Role::Black},
          {26, 9, Role::Black},
          {0, 17, Role::Black},
          {26, 17, Role::Black},
          {3, 3, Role::Shunt},
          {15, 9, Role::Shunt},
          {25, 9, Role::Shunt},
          {1, 9, Role::Shunt},
          {27, 9, Role::Base},
          {27, 1, Role::BaseFrame},
          {41, 9, Role::BaseFrame},
          {42, 9, Role::Background},
          {42, 0, Role::Background}}},
        {"three-pin right",
         Kind::Three,
         jsRight,
         {// shunt (15,0,43,18)
          {15, 0, Role::Black},
          {15, 9, Role::Black},
          {42, 0, Role::Black},
          {42, 9, Role::Black},
          {42, 17, Role::Black},
          {16, 9, Role::Shunt},
          {27, 9, Role::Shunt},
          {41, 9, Role::Shunt},
          {39, 3, Role::Shunt},
          {14, 9, Role::Base},
          {14, 1, Role::BaseFrame},
          {1, 9, Role::BaseFrame},
          {0, 9, Role::Background},
          {0, 0, Role::Background}}},
    };
    return cases;
}

TEST_F(JumperTest, WorkedSizesDrawTheirPixels)
{
    const TColor base = 0x00406080, shunt = 0x00208020, pin = 0x0000C0F0;
    for (const PixelCase& pc : PixelCases()) {
        for (TBorderStyle border : {bsSingle, bsNone}) {
            SCOPED_TRACE(std::string(pc.name) + (border == bsSingle ? ", framed" : ", unframed"));
            TJumperBase* j = nullptr;
            if (pc.kind == Kind::Two) {
                auto* two = Make<TTwoJumper>();
                two->SetClosed(pc.state != 0);
                j = two;
            } else {
                auto* three = Make<TThreeJumper>();
                three->SetJumperState(static_cast<TJumperState>(pc.state));
                j = three;
            }
            j->SetBaseColor(base);
            j->SetJumperColor(shunt);
            j->SetPinColor(pin);
            j->SetBorderStyle(border);
            j->grab();
            ASSERT_EQ(j->OutputBitmap().Width(), pc.kind == Kind::Two ? 34 : 43);
            ASSERT_EQ(j->OutputBitmap().Height(), 18);

            std::vector<Probe> probes = PinProbes(pc.kind);
            probes.insert(probes.end(), pc.probes.begin(), pc.probes.end());
            for (const Probe& p : probes) {
                SCOPED_TRACE(testing::Message() << "pixel (" << p.x << ", " << p.y << ")");
                const TColor got = Px(*j, p.x, p.y);
                const bool framed = border == bsSingle;
                switch (p.role) {
                case Role::Background: EXPECT_EQ(got, kPanelColor); break;
                case Role::Pin: EXPECT_EQ(got, pin); break;
                case Role::NotPin: EXPECT_NE(got, pin); break;
                case Role::Base: EXPECT_EQ(got, base); break;
                case Role::Shunt: EXPECT_EQ(got, shunt); break;
                case Role::Black: EXPECT_EQ(got, clBlack); break;
                case Role::BaseFrame: EXPECT_EQ(got, framed ? clBlack : base); break;
                case Role::ShuntFrame: EXPECT_EQ(got, framed ? clBlack : shunt); break;
                }
            }
        }
    }
}

TEST_F(JumperTest, DefaultsOfANewJumper)
{
    auto* two = Make<TTwoJumper>();
    auto* three = Make<TThreeJumper>();
    EXPECT_EQ(two->Width(), 34);
    EXPECT_EQ(two->Height(), 18);
    EXPECT_FALSE(two->Closed());
    EXPECT_EQ(three->Width(), 43);
    EXPECT_EQ(three->Height(), 18);
    EXPECT_EQ(three->JumperState(), jsOpen);
    EXPECT_TRUE(three->AllowOpen());
    for (TJumperBase* j : {static_cast<TJumperBase*>(two), static_cast<TJumperBase*>(three)}) {
        EXPECT_EQ(j->BaseColor(), clGray);
        EXPECT_EQ(j->JumperColor(), clMaroon);
        EXPECT_EQ(j->PinColor(), clYellow);
        EXPECT_EQ(j->Orientation(), otUp);
        EXPECT_EQ(j->BorderStyle(), bsSingle);
        EXPECT_FALSE(j->SizeSwapPending());
        EXPECT_FALSE(j->PaintedOnce());
    }
}

// Only a plain feature panel lends its colour; anything else, a class derived
// from the panel included, leaves the face colour.
TEST_F(JumperTest, BackgroundComesOnlyFromAPlainFeaturePanel)
{
    TCustomPanel plain(nullptr);
    TOtherPanel derived(nullptr);
    plain.SetColor(kPanelColor);
    derived.SetColor(kPanelColor);
    struct Case {
        const char* name;
        TWinControl* parent;
        TColor expected;
    };
    const Case cases[] = {{"feature panel", panel.get(), kPanelColor},
                          {"plain panel", &plain, ColorToRGB(clBtnFace)},
                          {"derived feature panel", &derived, ColorToRGB(clBtnFace)},
                          {"no parent", nullptr, ColorToRGB(clBtnFace)}};
    ASSERT_NE(ColorToRGB(clBtnFace), kPanelColor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTwoJumper j(nullptr);
        j.SetParent(c.parent);
        j.grab();
        EXPECT_EQ(Px(j, 0, 0), c.expected);
        j.SetParent(nullptr);
    }
}

// The work canvas's pen and brush are the same after a paint as before it.
TEST_F(JumperTest, PaintLeavesTheWorkCanvasPenAndBrushAlone)
{
    auto* j = Make<TThreeJumper>();
    j->grab();  // first paint sizes the work bitmap
    auto& canvas = const_cast<TBitmap&>(j->WorkBitmap()).Canvas();
    canvas.Pen = {0x00123456, psClear};
    canvas.Brush = {0x00654321, bsClear};
    j->SetJumperState(jsRight);
    j->grab();
    EXPECT_EQ(canvas.Pen.Color, 0x00123456);
    EXPECT_EQ(canvas.Pen.Style, psClear);
    EXPECT_EQ(canvas.Brush.Color, 0x00654321);
    EXPECT_EQ(canvas.Brush.Style, bsClear);
}

// A disabled jumper shows the same header.
TEST_F(JumperTest, DrawingIgnoresEnabled)
{
    auto* j = Make<TTwoJumper>();
    j->SetClosed(true);
    j->grab();
    QImage enabled = j->OutputBitmap().Image();
    j->SetEnabled(false);
    j->grab();
    EXPECT_EQ(j->OutputBitmap().Image(), enabled);
}

// A real widget paint shows exactly the rendered picture, and a paint that
// exchanges the size leaves the widget ready for the standing picture.
TEST_F(JumperTest, WidgetPaintShowsThePicture)
{
    auto* j = Make<TThreeJumper>();
    j->SetJumperState(jsRight);
    QImage shown = j->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(j->PaintedOnce());
    EXPECT_EQ(shown, j->OutputBitmap().Image());

    j->SetOrientation(otRight);
    j->grab();
    EXPECT_EQ(j->Width(), 18);
    EXPECT_EQ(j->Height(), 43);
    EXPECT_EQ(j->width(), 18);
    EXPECT_EQ(j->height(), 43);
    shown = j->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(18, 43));
    EXPECT_EQ(shown, j->OutputBitmap().Image());
}

// ---------------------------------------------------------------------------
// Turning the picture

TEST_F(JumperTest, OutputIsTheWorkPictureTurned)
{
    for (TOrientationType o : {otUp, otDown, otLeft, otRight}) {
        SCOPED_TRACE(testing::Message() << "orientation " << int(o));
        auto* j = Make<TThreeJumper>();
        j->SetJumperState(jsLeft);  // lopsided, so every turn looks different
        if (IsVertical(o))
            j->SetBounds(0, 0, 18, 43);
        j->SetOrientation(o);
        j->grab();

        const TBitmap& work = j->WorkBitmap();
        const TBitmap& out = j->OutputBitmap();
        const int w = work.Width(), h = work.Height();
        ASSERT_EQ(w, 43);  // always drawn lying
        ASSERT_EQ(h, 18);
        ASSERT_EQ(out.Width(), IsVertical(o) ? h : w);
        ASSERT_EQ(out.Height(), IsVertical(o) ? w : h);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int ox = x, oy = y;
                switch (o) {
                case otUp: break;
                case otDown: ox = w - 1 - x, oy = h - 1 - y; break;
                case otLeft: ox = y, oy = w - 1 - x; break;
                case otRight: ox = h - 1 - y, oy = x; break;
                }
                mismatches += out.Pixel(ox, oy) != work.Pixel(x, y);
            }
        EXPECT_EQ(mismatches, 0);

        // Where the left pair's shunt shows: left, right, bottom, top.
        const TPoint shunt = o == otUp     ? TPoint{3, 9}
                             : o == otDown ? TPoint{39, 9}
                             : o == otLeft ? TPoint{9, 39}
                                           : TPoint{9, 3};
        EXPECT_EQ(out.Pixel(shunt.X, shunt.Y), clMaroon);
    }
}

// ---------------------------------------------------------------------------
// The deferred size exchange

// A layout states the final size and then the orientation: a standing jumper
// keeps the size it was loaded with.
TEST_F(JumperTest, JumperLoadedStandingKeepsItsSize)
{
    THandlerTable handlers;
    TLayoutReader reader(panel.get(), handlers);
    reader.Read(R"({"class": "TRadioPanel", "children": [
        {"class": "TTwoJumper", "name": "Standing", "Width": 18, "Height": 34, "Orientation": "otLeft"}]})");
    auto* j = dynamic_cast<TTwoJumper*>(panel->FindComponent(QStringLiteral("Standing")));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Orientation(), otLeft);
    EXPECT_TRUE(j->SizeSwapPending());

    j->grab();
    EXPECT_FALSE(j->SizeSwapPending());
    EXPECT_TRUE(j->PaintedOnce());
    EXPECT_EQ(j->Width(), 18);
    EXPECT_EQ(j->Height(), 34);
    ASSERT_EQ(j->OutputBitmap().Width(), 18);
    ASSERT_EQ(j->OutputBitmap().Height(), 34);
    // Pins one above the other, the drawing's left pin at the bottom.
    EXPECT_EQ(Px(*j, 9, 22), clYellow);
    EXPECT_EQ(Px(*j, 9, 10), clYellow);
    EXPECT_NE(Px(*j, 9, 16), clYellow);
}

TEST_F(JumperTest, TurningAPaintedJumperToTheOtherAxisExchangesItsSizeAtTheNextPaint)
{
    auto* j = Make<TTwoJumper>();
    j->grab();
    j->SetOrientation(otLeft);
    EXPECT_TRUE(j->SizeSwapPending());
    EXPECT_EQ(j->Width(), 34);  // not yet
    EXPECT_EQ(j->Height(), 18);

    j->grab();
    EXPECT_FALSE(j->SizeSwapPending());
    EXPECT_EQ(j->Width(), 18);
    EXPECT_EQ(j->Height(), 34);
    // That paint still drew into the bounds it started with.
    EXPECT_EQ(j->OutputBitmap().Width(), 34);
    EXPECT_EQ(j->OutputBitmap().Height(), 18);

    j->grab();
    EXPECT_EQ(j->Width(), 18);
    EXPECT_EQ(j->Height(), 34);
    ASSERT_EQ(j->OutputBitmap().Width(), 18);
    ASSERT_EQ(j->OutputBitmap().Height(), 34);
    EXPECT_EQ(Px(*j, 9, 22), clYellow);
    EXPECT_EQ(Px(*j, 9, 10), clYellow);

    // And back to lying down.
    j->SetOrientation(otRight);
    EXPECT_FALSE(j->SizeSwapPending());  // same axis
    j->SetOrientation(otDown);
    j->grab();
    EXPECT_EQ(j->Width(), 34);
    EXPECT_EQ(j->Height(), 18);
}

TEST_F(JumperTest, HalfATurnKeepsTheSizeAndTurnsThePicture)
{
    auto* j = Make<TThreeJumper>();
    j->SetJumperState(jsLeft);
    j->grab();
    QImage up = j->OutputBitmap().Image();
    j->SetOrientation(otDown);
    EXPECT_FALSE(j->SizeSwapPending());
    j->grab();
    EXPECT_EQ(j->Width(), 43);
    EXPECT_EQ(j->Height(), 18);
    EXPECT_EQ(j->OutputBitmap().Image(), up.mirrored(true, true));
}

TEST_F(JumperTest, TurningAwayAndBackBetweenPaintsKeepsTheSize)
{
    struct Case {
        const char* name;
        std::vector<TOrientationType> turns;
    };
    const Case cases[] = {{"up, left, up", {otLeft, otUp}},
                          {"up, right, down", {otRight, otDown}},
                          {"up, left, down, right", {otLeft, otDown, otRight}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* j = Make<TTwoJumper>();
        j->grab();
        for (TOrientationType o : c.turns)
            j->SetOrientation(o);
        j->grab();
        EXPECT_FALSE(j->SizeSwapPending());
        const bool standing = IsVertical(c.turns.back());
        EXPECT_EQ(j->Width(), standing ? 18 : 34);
        EXPECT_EQ(j->Height(), standing ? 34 : 18);
    }
}

// ---------------------------------------------------------------------------
// Property writes

// Every published property of the jumpers: the current value requests no
// repaint, a different one does.
TEST_F(JumperTest, WritingAPropertyRepaintsOnlyOnChange)
{
    std::vector<TJumperBase*> jumpers = {Make<TTwoJumper>(), Make<TThreeJumper>()};
    const int first = TJumperBase::staticMetaObject.propertyOffset();
    for (TJumperBase* j : jumpers) {
        const QMetaObject* mo = j->metaObject();
        TPaintCounter paints(j);
        for (int i = first; i < mo->propertyCount(); ++i) {
            QMetaProperty prop = mo->property(i);
            SCOPED_TRACE(std::string(mo->className()) + "." + prop.name());
            QVariant current = prop.read(j);
            const int before = paints();
            ASSERT_TRUE(prop.write(j, current));
            EXPECT_EQ(paints(), before);

            QVariant other;
            if (prop.isEnumType()) {
                int v = current.toInt() == 0 ? 1 : 0;
                other = QVariant(prop.metaType(), &v);
            } else if (prop.metaType().id() == QMetaType::Bool) {
                other = !current.toBool();
            } else {
                other = current.toInt() ^ 0x00010101;
            }
            ASSERT_TRUE(prop.write(j, other));
            EXPECT_GT(paints(), before);
            EXPECT_NE(prop.read(j), current);
        }
    }
}

// The stored-layout reader writes properties in declaration order: the
// shared ones first, and a three-pin state before AllowOpen.
TEST_F(JumperTest, PropertiesAreDeclaredInLayoutOrder)
{
    auto names = [](const QMetaObject& mo) {
        QStringList list;
        for (int i = TJumperBase::staticMetaObject.propertyOffset(); i < mo.propertyCount(); ++i)
            list << QString::fromLatin1(mo.property(i).name());
        return list.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(TTwoJumper::staticMetaObject), "BaseColor PinColor JumperColor Orientation BorderStyle Closed");
    EXPECT_EQ(names(TThreeJumper::staticMetaObject),
              "BaseColor PinColor JumperColor Orientation BorderStyle JumperState AllowOpen");
}

TEST_F(JumperTest, OpenIsRefusedWhileNotAllowed)
{
    auto* j = Make<TThreeJumper>();
    j->SetJumperState(jsRight);
    j->SetAllowOpen(false);
    EXPECT_EQ(j->JumperState(), jsRight);  // a closed state stays put

    TPaintCounter paints(j);
    j->SetJumperState(jsOpen);
    EXPECT_EQ(j->JumperState(), jsRight);
    EXPECT_EQ(paints(), 0);

    j->SetAllowOpen(true);
    j->SetJumperState(jsOpen);
    EXPECT_EQ(j->JumperState(), jsOpen);
    const int before = paints();
    j->SetAllowOpen(false);
    EXPECT_EQ(j->JumperState(), jsLeft);
    EXPECT_GT(paints(), before);

    // Allowing the open state again moves no shunt, from either pair.
    for (TJumperState state : {jsLeft, jsRight}) {
        j->SetJumperState(state);
        j->SetAllowOpen(true);
        EXPECT_EQ(j->JumperState(), state);
        j->SetAllowOpen(false);
        EXPECT_EQ(j->JumperState(), state);
    }
}

TEST_F(JumperTest, LayoutStatingAStateAndNoOpenLoadsThatState)
{
    THandlerTable handlers;
    TLayoutReader reader(panel.get(), handlers);
    // The file's order does not matter; the declaration order does.
    reader.Read(R"({"class": "TRadioPanel", "children": [
        {"class": "TThreeJumper", "name": "L", "AllowOpen": false, "JumperState": "jsLeft"},
        {"class": "TThreeJumper", "name": "R", "AllowOpen": false, "JumperState": "jsRight"},
        {"class": "TThreeJumper", "name": "N", "AllowOpen": false}]})");
    // A jumper that states no state starts open, and forbidding that moves
    // its shunt onto the left pair.
    const struct {
        const char* name;
        TJumperState state;
    } cases[] = {{"L", jsLeft}, {"R", jsRight}, {"N", jsLeft}};
    for (const auto& c : cases) {
        auto* j = dynamic_cast<TThreeJumper*>(panel->FindComponent(QString::fromLatin1(c.name)));
        ASSERT_NE(j, nullptr) << c.name;
        EXPECT_EQ(j->JumperState(), c.state) << c.name;
        EXPECT_FALSE(j->AllowOpen()) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Clicks

TEST_F(JumperTest, ThreePinClicksStepThroughTheStates)
{
    struct Case {
        bool allowOpen;
        std::vector<TJumperState> after;  // state after each click
    };
    const Case cases[] = {{true, {jsLeft, jsRight, jsOpen, jsLeft}}, {false, {jsRight, jsLeft, jsRight}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowOpen ? "open allowed" : "open not allowed");
        auto* j = Make<TThreeJumper>();
        j->SetAllowOpen(c.allowOpen);
        std::vector<TJumperState> seen;
        j->OnClick = [&](TObject*) { seen.push_back(j->JumperState()); };
        for (size_t i = 0; i < c.after.size(); ++i)
            j->Click();
        EXPECT_EQ(seen, c.after);  // OnClick sees the new state
    }
}

TEST_F(JumperTest, TwoPinClickTogglesBeforeTellingOnClick)
{
    TTwoJumper j(nullptr);  // no panel at all
    std::vector<bool> seen;
    j.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &j);
        seen.push_back(j.Closed());
    };
    j.Click();
    j.Click();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A feature panel with RadioEnabled, plain two-pin jumpers a, b, c and the
// jumpers grouping must leave alone.
class RadioGroupTest : public JumperTest {
protected:
    void SetUp() override
    {
        JumperTest::SetUp();
        panel->SetRadioEnabled(true);
        a = Named<TTwoJumper>("a");
        b = Named<TTwoJumper>("b");
        c = Named<TTwoJumper>("c");
        marked = Named<TMarkedJumper>("marked");
        three = Named<TThreeJumper>("three");
        panel->OnRadioChange = [this](TObject* sender) { log.push_back("radio " + NameOf(sender) + " " + States()); };
    }

    template <typename T>
    T* Named(const char* name)
    {
        T* j = Make<T>();
        j->SetName(QString::fromLatin1(name));
        j->OnClick = [this](TObject* sender) { log.push_back("click " + NameOf(sender) + " " + States()); };
        return j;
    }

    static std::string NameOf(TObject* o) { return dynamic_cast<TComponent*>(o)->Name().toStdString(); }
    // Closed state of a, b, c and the marked jumper, e.g. "1000".
    std::string States() const
    {
        std::string s;
        for (TTwoJumper* j : {a, b, c, static_cast<TTwoJumper*>(marked)})
            s += j->Closed() ? '1' : '0';
        return s;
    }

    TTwoJumper *a = nullptr, *b = nullptr, *c = nullptr;
    TMarkedJumper* marked = nullptr;
    TThreeJumper* three = nullptr;
    std::vector<std::string> log;
};

// A click on a, from the states and settings of each case: what
// OnRadioChange and OnClick are told, in order, each with the closed states
// of a, b, c and the marked jumper at that moment.
TEST_F(RadioGroupTest, AClickClosesTheJumperAndOpensTheOthersOfItsClass)
{
    const struct {
        const char* what;
        const char* closedBefore;  // a, b, c, marked
        bool radioEnabled;
        bool radioHandler;
        std::vector<std::string> told;
    } cases[] = {
        {"the others open, the marked jumper stays", "0101", true, true, {"radio a 1001", "click a 1001"}},
        // The click opens the closed jumper, then the panel closes it again:
        // that is a change, so OnRadioChange is told.
        {"a click on the closed jumper keeps it closed", "1000", true, true, {"radio a 1000", "click a 1000"}},
        {"nothing else changed: no radio change", "0000", true, true, {"click a 1000"}},
        {"without OnRadioChange the grouping still happens", "0101", true, false, {"click a 1001"}},
        {"without RadioEnabled a click only toggles", "0100", false, true, {"click a 1100"}},
    };
    const auto radioChange = panel->OnRadioChange;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        panel->SetRadioEnabled(row.radioEnabled);
        panel->OnRadioChange = row.radioHandler ? radioChange : nullptr;
        a->SetClosed(row.closedBefore[0] == '1');
        b->SetClosed(row.closedBefore[1] == '1');
        c->SetClosed(row.closedBefore[2] == '1');
        marked->SetClosed(row.closedBefore[3] == '1');
        log.clear();
        a->Click();
        EXPECT_EQ(log, row.told);
    }
}

TEST_F(RadioGroupTest, ThreePinJumpersStayOutOfTheGroup)
{
    b->SetClosed(true);
    three->SetJumperState(jsRight);
    three->Click();
    EXPECT_EQ(three->JumperState(), jsOpen);
    EXPECT_EQ(log, (std::vector<std::string>{"click three 0100"}));
    c->Click();
    EXPECT_EQ(three->JumperState(), jsOpen);
}

TEST_F(RadioGroupTest, PanelDerivedClassDoesNotGroup)
{
    TOtherPanel other(nullptr);
    other.SetRadioEnabled(true);
    other.OnRadioChange = [this](TObject*) { log.push_back("other radio"); };
    TTwoJumper x(nullptr), y(nullptr);
    x.SetParent(&other);
    y.SetParent(&other);
    y.SetClosed(true);
    x.Click();
    EXPECT_TRUE(x.Closed());
    EXPECT_TRUE(y.Closed());
    EXPECT_TRUE(log.empty());
    x.SetParent(nullptr);
    y.SetParent(nullptr);
}

// ---------------------------------------------------------------------------
// Mouse input

void SendMouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(5, 5);
    const bool press = type != QEvent::MouseButtonRelease;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void DoubleClick(QWidget* w)
{
    SendMouse(w, QEvent::MouseButtonPress);
    SendMouse(w, QEvent::MouseButtonRelease);
    SendMouse(w, QEvent::MouseButtonDblClick);
    SendMouse(w, QEvent::MouseButtonRelease);
}

TEST_F(JumperTest, DoubleClickActsOnce)
{
    auto* two = Make<TTwoJumper>();
    auto* three = Make<TThreeJumper>();
    int clicks = 0, doubles = 0;
    for (TJumperBase* j : {static_cast<TJumperBase*>(two), static_cast<TJumperBase*>(three)}) {
        j->OnClick = [&](TObject*) { ++clicks; };
        j->OnDblClick = [&](TObject*) { ++doubles; };
        DoubleClick(j);
    }
    EXPECT_TRUE(two->Closed());
    EXPECT_EQ(three->JumperState(), jsLeft);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 2);
}

TEST_F(JumperTest, DisabledJumperTakesNoClicks)
{
    auto* two = Make<TTwoJumper>();
    auto* three = Make<TThreeJumper>();
    int clicks = 0;
    for (TJumperBase* j : {static_cast<TJumperBase*>(two), static_cast<TJumperBase*>(three)}) {
        j->OnClick = [&](TObject*) { ++clicks; };
        j->SetEnabled(false);
        EXPECT_FALSE(j->isEnabled());
        SendMouse(j, QEvent::MouseButtonPress);
        SendMouse(j, QEvent::MouseButtonRelease);
        DoubleClick(j);
    }
    EXPECT_FALSE(two->Closed());
    EXPECT_EQ(three->JumperState(), jsOpen);
    EXPECT_EQ(clicks, 0);

    // Enabled again, the same press and release is a click.
    two->SetEnabled(true);
    SendMouse(two, QEvent::MouseButtonPress);
    SendMouse(two, QEvent::MouseButtonRelease);
    EXPECT_TRUE(two->Closed());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
