// The feature panel as the layout and the popup find it.
#include "RadioPanel.h"
#include "TestSupport.h"

#include <memory>

namespace {

class RadioPanelTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        panel = std::make_unique<TRadioPanel>(nullptr);
    }
    std::unique_ptr<TRadioPanel> panel;
};

TEST_F(RadioPanelTest, NewPanelIsAHiddenBareContainer)
{
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(panel->Width(), 194);
    EXPECT_EQ(panel->Height(), 100);
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->Anchors(), akLeft | akTop);
    EXPECT_EQ(panel->FinalAnchors(), akLeft | akTop);
    EXPECT_FALSE(panel->FinalAnchorsApplied());
    EXPECT_FALSE(panel->RadioEnabled());
    EXPECT_TRUE(panel->Lines().isEmpty());
    EXPECT_EQ(panel->MemoHeight(), 58);
    EXPECT_TRUE(panel->Caption().isEmpty());
}

// Panels are named after their feature; the name must never show as text.
TEST_F(RadioPanelTest, NamingGivesNoCaption)
{
    panel->SetName(QStringLiteral("OutputRange"));
    EXPECT_TRUE(panel->Caption().isEmpty());
    panel->SetName(QStringLiteral("Calibration"));
    EXPECT_TRUE(panel->Caption().isEmpty());
}

TEST_F(RadioPanelTest, WritingLinesCopiesThem)
{
    QStringList source{QStringLiteral("Range"), QStringLiteral("0..10 V")};
    panel->SetLines(source);
    source[0] = QStringLiteral("changed");
    source << QStringLiteral("more");
    EXPECT_EQ(panel->Lines(), (QStringList{QStringLiteral("Range"), QStringLiteral("0..10 V")}));

    // Changing the panel's list leaves the caller's alone too.
    QStringList kept = panel->Lines();
    panel->Lines().clear();
    EXPECT_EQ(kept.size(), 2);
}

// Until the popup has taken the panel, FinalAnchors is only remembered; once
// applied, writing it anchors the panel at once.
TEST_F(RadioPanelTest, FinalAnchorsTakeEffectOnlyOnceApplied)
{
    const TAnchors all = akLeft | akTop | akRight | akBottom;
    panel->SetFinalAnchors(all);
    EXPECT_EQ(panel->FinalAnchors(), all);
    EXPECT_EQ(panel->Anchors(), akLeft | akTop);

    panel->SetFinalAnchorsApplied();
    EXPECT_TRUE(panel->FinalAnchorsApplied());
    EXPECT_EQ(panel->Anchors(), akLeft | akTop);  // applying is the popup's job
    panel->SetFinalAnchors(akLeft | akRight);
    EXPECT_EQ(panel->FinalAnchors(), akLeft | akRight);
    EXPECT_EQ(panel->Anchors(), akLeft | akRight);
}

}  // namespace
