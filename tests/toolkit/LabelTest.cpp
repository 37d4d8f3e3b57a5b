// Where a label draws its text inside its box: the address jumpers' names
// stand centred at the bottom of theirs, the feedback centred at the top.
#include "Label.h"
#include "Form.h"
#include "TestSupport.h"

#include <QImage>
#include <memory>

namespace {
// The gaps between the drawn text and each side of the box, in pixels.
struct Gaps {
    int left, top, right, bottom;
};

Gaps InkGaps(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {-1, -1, -1, -1};
    return {left, top, image.width() - 1 - right, image.height() - 1 - bottom};
}

struct Placement {
    Tk::TAlignment alignment;
    Tk::TTextLayout layout;
    const char* what;
};
}  // namespace

class LabelTest : public SeamTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(LabelTest, DrawsItsTextWhereItsAlignmentAndLayoutSay)
{
    const Placement p = GetParam();
    TForm form(nullptr);
    form.SetColor(0x00FFFFFF);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 60, 40);
    label->SetCaption(QStringLiteral("A9"));
    label->SetAlignment(p.alignment);
    label->SetLayout(p.layout);

    const Gaps g = InkGaps(label->grab().toImage());
    ASSERT_GE(g.left, 0) << p.what << ": no text drawn";
    // The text is far narrower and lower than the box, so each rule leaves
    // gaps that no other rule would.
    switch (p.alignment) {
    case taLeftJustify:
        EXPECT_LE(g.left, 2) << p.what;
        EXPECT_GT(g.right, 30) << p.what;
        break;
    case taRightJustify:
        EXPECT_LE(g.right, 2) << p.what;
        EXPECT_GT(g.left, 30) << p.what;
        break;
    case taCenter:
        EXPECT_LE(std::abs(g.left - g.right), 2) << p.what << ": left " << g.left << ", right " << g.right;
        break;
    }
    // Vertically the font's ascent and descent differ, so the rules are
    // checked by which gap is the larger and by how much.
    switch (p.layout) {
    case tlTop:
        EXPECT_LE(g.top, 5) << p.what;
        EXPECT_GT(g.bottom, 20) << p.what;
        break;
    case tlBottom:
        EXPECT_LE(g.bottom, 5) << p.what;
        EXPECT_GT(g.top, 20) << p.what;
        break;
    case tlCenter:
        EXPECT_LE(std::abs(g.top - g.bottom), 5) << p.what << ": top " << g.top << ", bottom " << g.bottom;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, LabelTest,
                         ::testing::Values(Placement{taLeftJustify, tlTop, "left, top"},
                                           Placement{taCenter, tlTop, "centred, top"},
                                           Placement{taRightJustify, tlCenter, "right, centred"},
                                           Placement{taCenter, tlBottom, "centred, bottom"},
                                           Placement{taLeftJustify, tlBottom, "left, bottom"}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             std::erase_if(n, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return n;
                         });
