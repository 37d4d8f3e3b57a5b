// A click on a drawn control is a press and a release of the left button on
// it: a press that is dragged off before the button comes up does nothing,
// as users expect of a button that they change their mind about.
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Form.h"
#include "RadioPanel.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"

#include <QTest>
#include <functional>

namespace {
struct Case {
    const char* what;
    // Builds the control on the form and says how to read its state.
    std::function<std::pair<TControl*, std::function<int()>>(TForm&)> make;
};

std::pair<TControl*, std::function<int()>> TwoPin(TForm& form)
{
    auto* panel = new TRadioPanel(&form);
    panel->SetParent(&form);
    panel->SetVisible(true);
    auto* j = new TTwoJumper(&form);
    j->SetParent(panel);
    j->SetBounds(20, 20, 34, 18);
    return {j, [j] { return j->Closed() ? 1 : 0; }};
}

std::pair<TControl*, std::function<int()>> ThreePin(TForm& form)
{
    auto* panel = new TRadioPanel(&form);
    panel->SetParent(&form);
    panel->SetVisible(true);
    auto* j = new TThreeJumper(&form);
    j->SetParent(panel);
    j->SetBounds(20, 20, 43, 18);
    return {j, [j] { return static_cast<int>(j->JumperState()); }};
}

std::pair<TControl*, std::function<int()>> Circle(TForm& form)
{
    auto* board = new TBoardImage(&form);
    board->SetParent(&form);
    auto* c = new TBoardHighlight(&form);
    c->SetParent(board);
    c->SetBounds(20, 20, 65, 25);
    c->SetCreatePopup(false);
    // A click tells OnClick before it pins anything.
    auto clicks = std::make_shared<int>(0);
    c->OnClick = [clicks](TObject*) { ++*clicks; };
    return {c, [clicks] { return *clicks; }};
}

class PointerClickTest : public SeamTest, public ::testing::WithParamInterface<Case> {};
}  // namespace

TEST_P(PointerClickTest, APressReleasedOutsideTheControlIsNoClick)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto [control, state] = GetParam().make(form);
    form.ShowWindow();
    ASSERT_TRUE(WaitUntil([&] { return control->isVisible(); }));
    const QPoint inside(5, 5);
    const int before = state();

    QTest::mousePress(control, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(control->width() + 10, control->height() + 10));
    EXPECT_EQ(state(), before) << GetParam().what << ": released outside, yet clicked";

    QTest::mousePress(control, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(control, Qt::LeftButton, {}, inside);
    EXPECT_NE(state(), before) << GetParam().what << ": pressed and released on it, yet no click";
}

INSTANTIATE_TEST_SUITE_P(Controls, PointerClickTest,
                         ::testing::Values(Case{"two-pin jumper", TwoPin}, Case{"three-pin jumper", ThreePin},
                                           Case{"circle", Circle}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             std::erase_if(n, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return n;
                         });
