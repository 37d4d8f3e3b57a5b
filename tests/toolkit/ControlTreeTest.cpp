// What a control hands down its tree of children: colour and font that follow
// the parent, a new layout when its size changes, and the form it sits on.
#include "Form.h"
#include "Label.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "WinControl.h"

#include <memory>

namespace {
// form > outer panel > inner panel > label, all following their parent.
struct Tree {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TCustomPanel* outer = new TCustomPanel(form.get());
    TCustomPanel* inner = new TCustomPanel(form.get());
    TLabel* label = new TLabel(form.get());

    Tree()
    {
        outer->SetParent(form.get());
        inner->SetParent(outer);
        label->SetParent(inner);
        for (TControl* c :
             {static_cast<TControl*>(outer), static_cast<TControl*>(inner), static_cast<TControl*>(label)})
            c->SetParentColor(true);
    }
};
}  // namespace

TEST(ControlTreeTest, ColourAndFontReachEveryDescendantThatFollowsItsParent)
{
    Tree t;
    // Children are told to repaint; deeper ones are repainted with them and
    // read the colour up the tree.
    TPaintCounter paints(t.outer);
    t.form->SetColor(0x00123456);
    EXPECT_GT(paints(), 0) << "the panel was not told of its new colour";
    EXPECT_EQ(t.label->Color(), 0x00123456);

    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -15;
    font.Bold = true;
    t.form->SetFont(font);
    EXPECT_EQ(t.outer->Font(), font);
    EXPECT_EQ(t.label->Font(), font);
    EXPECT_TRUE(t.label->font().bold());

    // A control with a font of its own keeps it, and so do its children.
    TFont own = font;
    own.Height = -20;
    t.inner->SetFont(own);
    font.Italic = true;
    t.form->SetFont(font);
    EXPECT_EQ(t.outer->Font(), font);
    EXPECT_EQ(t.inner->Font(), own);
    EXPECT_EQ(t.label->Font(), own);

    // Following the parent again takes the parent's font at once.
    t.inner->SetParentFont(true);
    EXPECT_EQ(t.inner->Font(), font);
    EXPECT_EQ(t.label->Font(), font);
}

TEST(ControlTreeTest, AContainerLaysOutItsChildrenAgainWhenItsSizeChanges)
{
    Tree t;
    t.outer->SetBounds(0, 0, 200, 100);
    t.inner->SetAlign(alClient);
    auto* top = new TCustomPanel(t.form.get());
    top->SetParent(t.outer);
    top->SetBounds(0, 0, 10, 20);
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 20}));
    EXPECT_EQ(t.inner->BoundsRect(), (TRect{0, 20, 200, 100}));

    t.outer->SetBounds(5, 5, 300, 150);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 300, 20}));
    EXPECT_EQ(t.inner->BoundsRect(), (TRect{0, 20, 300, 150}));

    // A move alone lays out nothing again.
    t.inner->SetAlign(alNone);
    t.inner->SetBounds(1, 2, 3, 4);
    t.outer->SetBounds(50, 50, 300, 150);
    EXPECT_EQ(t.inner->BoundsRect(), (TRect{1, 2, 4, 6}));
}

TEST(ControlTreeTest, EveryControlFindsTheFormItSitsOn)
{
    Tree t;
    EXPECT_EQ(t.form->ParentForm(), t.form.get());
    EXPECT_EQ(t.outer->ParentForm(), t.form.get());
    EXPECT_EQ(t.label->ParentForm(), t.form.get());

    t.outer->SetParent(nullptr);
    EXPECT_EQ(t.label->ParentForm(), nullptr);
    TLabel loose(nullptr);
    EXPECT_EQ(loose.ParentForm(), nullptr);
    t.outer->SetParent(t.form.get());
}

// Each side takes its child in creation order, from the edge inwards, and the
// client-aligned child fills what is left.
TEST(ControlTreeTest, AlignedChildrenTakeTheirSidesAndTheClientTheRest)
{
    Tree t;
    t.outer->SetBounds(0, 0, 200, 100);
    t.inner->SetParent(nullptr);
    struct Case {
        TAlign align;
        TRect bounds;  // as given, then as laid out
        TRect placed;
    } cases[] = {
        {alTop, {0, 0, 5, 10}, {0, 0, 200, 10}},     {alBottom, {0, 0, 5, 20}, {0, 80, 200, 100}},
        {alLeft, {0, 0, 30, 5}, {0, 10, 30, 80}},    {alRight, {0, 0, 40, 5}, {160, 10, 200, 80}},
        {alClient, {1, 1, 2, 2}, {30, 10, 160, 80}},
    };
    std::vector<TCustomPanel*> panels;
    for (const Case& c : cases) {
        auto* p = new TCustomPanel(t.form.get());
        p->SetParent(t.outer);
        p->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
        p->SetAlign(c.align);
        panels.push_back(p);
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(panels[i]->BoundsRect(), cases[i].placed) << "align " << static_cast<int>(cases[i].align);
}
