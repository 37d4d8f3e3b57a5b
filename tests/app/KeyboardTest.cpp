// The program with the keyboard alone, and what a screen reader asks of its
// texts: the circles, a popup's controls and its jumpers in tab order, Space
// and Enter as clicks, the focus back on the circle when a popup closes, the
// focus frame shown to keyboard users only, and every text question answered
// at once.
#include "Accessibility.h"
#include "Application.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "HelpForm.h"
#include "Memo.h"
#include "PopupForm.h"
#include "SetupSupporter.h"
#include "ShownMainWindow.h"
#include "TechForm.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// The dotted frame of a control that holds the keyboard focus, black and
// white by turns along its edge, as the control's own pixels show it.
bool ShowsFocusFrame(TControl* control)
{
    const QImage image = control->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(0, 0) == qRgb(0, 0, 0) && image.pixel(static_cast<int>(1.5 * ratio), 0) == qRgb(255, 255, 255);
}

QAccessibleInterface* Face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

class KeyboardTest : public ShownMainWindowTest {
protected:
    void SetUp() override
    {
        ShownMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form->SetFocus();
        ASSERT_TRUE(WaitUntil([this] { return form->isActiveWindow(); }));
    }
    // The key goes where the keyboard focus is, as the window system sends it.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "no widget has the focus";
        QTest::keyClick(w, key, mods);
    }
    // The control holding the focus (the control round a wrapped widget).
    static QObject* Focused()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? Accessibility::FaceOf(w) : nullptr;
    }
    static QString FocusedName()
    {
        QObject* o = Focused();
        return o && Face(o) ? Face(o)->text(QAccessible::Name) : QStringLiteral("(nothing)");
    }
};
}  // namespace

// The main window holds the focus on a circle; Tab, Shift+Tab and the arrow
// keys take the fourteen circles in the order of the layout, wrapping.
TEST_F(KeyboardTest, TheCirclesTakeTheFocusInLayoutOrder)
{
    TBoardImage* board = form->BoardImage1;
    // Raising circles (an active popup does) must not change the order.
    Circle("PowerHighlight")->BringToFront();
    std::vector<TControl*> layout;
    for (const char* n : {"Range4Highlight", "BaseHighlight", "IRQBoardHighlight", "Range1Highlight", "Range2Highlight",
                          "Range3Highlight", "Range5Highlight", "Range6Highlight", "BoardHighlight1", "BoardHighlight2",
                          "AOHighlight", "PowerHighlight", "ControlHighlight", "PowerSelHighlight"})
        layout.push_back(Circle(n));
    ASSERT_EQ(Focused(), layout[0]) << "the first circle has the focus when the window comes up, not "
                                    << FocusedName().toStdString() << " "
                                    << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
    for (size_t i = 1; i <= layout.size(); ++i) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused(), layout[i % layout.size()]) << i;
    }
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), layout.back());
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), layout[0]);
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), layout[1]);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), layout.back());
    EXPECT_EQ(board->ControlCount(), 14);
}

// Space on a circle opens and pins its popup, whose first control takes the
// focus; Tab goes through the field, the jumpers and the buttons; Space on a
// jumper toggles it as a click does; Done brings the focus back to the circle.
TEST_F(KeyboardTest, APopupIsWalkedByTabAndItsJumpersToggledBySpace)
{
    TBoardHighlight* base = Circle("BaseHighlight");
    base->TakeFocus(true);
    ASSERT_EQ(Focused(), base);
    Key(Qt::Key_Space);
    TPopupForm* p = base->Popup();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(base->Pinned());
    ASSERT_TRUE(WaitUntil([&] { return Focused() == form->BaseEdit; }));

    QStringList walk{FocusedName()};
    for (int i = 0; i < 10; ++i) {
        Key(Qt::Key_Tab);
        walk << FocusedName();
    }
    EXPECT_EQ(walk, (QStringList{"base address", "A5, closed", "A6, closed", "A7, closed", "A8, open", "A9, open",
                                 "Previous", "Next", "Done", QString(), "base address"}));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), StatusMemoOf(p));

    // Back to A9 and Space: the jumper closes first, then its handler rewrites
    // the address.
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Backtab);
    ASSERT_EQ(Focused(), form->BaseJumpers[4]);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->BaseJumpers[4]->Closed());
    EXPECT_EQ(form->BaseEdit->Text(), QStringLiteral("100"));
    EXPECT_EQ(FocusedName(), QStringLiteral("A9, closed"));
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), form->BaseJumpers[3]) << "the arrow keys move among the jumpers";

    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), p->DoneButton());
    Key(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return !p->isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return Focused() == base; })) << "the focus is back on the circle that owns the popup";
    EXPECT_TRUE(ShowsFocusFrame(base));
}

// Enter on a circle clicks it too. A popup of a list gives the list the focus,
// after the panel's OnEnter has given it its value, which readers read as
// the list's text; the popup of an information circle focuses Done.
TEST_F(KeyboardTest, EnterOpensAPopupWhoseFirstControlHoldsTheFocus)
{
    TBoardHighlight* irq = Circle("IRQBoardHighlight");
    irq->TakeFocus(true);
    Key(Qt::Key_Return);
    ASSERT_NE(irq->Popup(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == form->IRQBox; }));
    QAccessibleTextInterface* value = Face(form->IRQBox)->textInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(0, value->characterCount()), form->IRQBox->Items().at(0));
    form->IRQBox->PickItem(3);
    EXPECT_EQ(value->text(0, value->characterCount()), form->IRQBox->Items().at(3));
    EXPECT_EQ(Face(form->IRQBox)->editableTextInterface(), nullptr);

    TBoardHighlight* info = Circle("AOHighlight");
    info->Click();
    ASSERT_NE(info->Popup(), nullptr);
    EXPECT_EQ(info->Popup()->ActiveControl(), info->Popup()->DoneButton());
}

// The focus frame shows only while the focus came from the keyboard: a focus
// given back after the pointer was last used changes no pixel of the circle.
TEST_F(KeyboardTest, TheFocusFrameShowsToKeyboardUsersOnly)
{
    TBoardHighlight* base = Circle("BaseHighlight");
    TBoardHighlight* irq = Circle("IRQBoardHighlight");
    const QImage rest = base->grab().toImage();

    QTest::mouseMove(form.get(), QPoint(2, 2));  // the pointer was used last
    base->TakeFocus(true);
    ASSERT_EQ(Focused(), base);
    EXPECT_FALSE(ShowsFocusFrame(base));
    EXPECT_EQ(base->grab().toImage(), rest) << "a focus given while the pointer is in use shows nothing";

    Key(Qt::Key_Tab);  // to the IRQ circle, by the keyboard
    EXPECT_TRUE(ShowsFocusFrame(irq));
    Key(Qt::Key_Backtab);
    ASSERT_EQ(Focused(), base) << FocusedName().toStdString();
    ASSERT_TRUE(ShowsFocusFrame(base));
    const QImage framed = base->grab().toImage();
    EXPECT_NE(framed, rest);
    // The frame runs round the edge, dots of black and white; inside it the
    // circle's look is untouched.
    // (Grabbed in device pixels: on a scaled screen a dot is several.)
    const int d = static_cast<int>(std::ceil(framed.devicePixelRatio()));
    EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(static_cast<int>(1.5 * framed.devicePixelRatio()), 0), qRgb(255, 255, 255));
    EXPECT_EQ(framed.copy(2 * d, 2 * d, framed.width() - 4 * d, framed.height() - 4 * d),
              rest.copy(2 * d, 2 * d, rest.width() - 4 * d, rest.height() - 4 * d));
    Key(Qt::Key_Tab);
    EXPECT_EQ(base->grab().toImage(), rest) << "the frame goes with the focus";
}

// What the card really takes for a typed address is the field's description;
// text that is no address is told as an invalid entry.
TEST_F(KeyboardTest, TheFieldIsDescribedByWhatTheCardTakes)
{
    Circle("BaseHighlight")->Click();
    ASSERT_TRUE(WaitUntil([&] { return Focused() == form->BaseEdit; }));
    QAccessibleInterface* field = Face(form->BaseEdit);
    EXPECT_EQ(field->text(QAccessible::Description), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));  // 3000
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("Actual: 0"));
    form->BaseEdit->SetText(QStringLiteral("310"));
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("Actual: 300"));
    form->BaseEdit->SetText(QString());
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("invalid entry"));
    form->BaseEdit->SetText(QStringLiteral("2A0"));
    EXPECT_EQ(field->text(QAccessible::Description), QString());
}

// The pieces of text a reader asks for: a word and the stretch after it are
// pieces each, the end of the text belongs to the last piece, and a question
// past either end gets an empty piece.
TEST(TextAroundTest, PiecesOfTextAroundAnOffset)
{
    using Accessibility::TextAround;
    using Accessibility::TTextSpan;
    const QString text = QStringLiteral("Set A5. Then A9");
    const struct {
        int offset;
        QAccessible::TextBoundaryType type;
        int which;
        TTextSpan want;
    } cases[] = {
        {0, QAccessible::WordBoundary, 0, {0, 3}},       {3, QAccessible::WordBoundary, 0, {3, 4}},
        {15, QAccessible::WordBoundary, 0, {13, 15}},  // the caret after the last character
        {-1, QAccessible::WordBoundary, 0, {13, 15}},    {15, QAccessible::WordBoundary, 1, {15, 15}},
        {0, QAccessible::WordBoundary, -1, {0, 0}},      {5, QAccessible::WordBoundary, -1, {3, 4}},
        {0, QAccessible::CharBoundary, 0, {0, 1}},       {15, QAccessible::CharBoundary, 0, {14, 15}},
        {15, QAccessible::CharBoundary, -1, {13, 14}},   {2, QAccessible::SentenceBoundary, 0, {0, 8}},
        {15, QAccessible::SentenceBoundary, 0, {8, 15}}, {2, QAccessible::SentenceBoundary, 1, {8, 15}},
        {7, QAccessible::LineBoundary, 0, {0, 15}},      {7, QAccessible::LineBoundary, 1, {15, 15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextAround(text, c.offset, c.type, c.which), c.want) << c.offset << " " << c.type << " " << c.which;
    EXPECT_EQ(TextAround(QString(), 0, QAccessible::WordBoundary, 0), (TTextSpan{0, 0}));
    EXPECT_EQ(TextAround(QStringLiteral("a\nbc"), 3, QAccessible::ParagraphBoundary, 0), (TTextSpan{2, 4}));
}

namespace {
// Ends the test run when a question has not been answered within a bound: a
// reader would have hung with the program.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound) : bound_(bound), thread_([this] { Watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Asking(std::string what)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        what_ = std::move(what);
        ++asked_;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const long before = asked_;
            if (wake_.wait_for(lock, bound_, [this] { return done_; }))
                return;
            if (asked_ == before) {
                std::fprintf(stderr, "no answer within %lld s to: %s\n", static_cast<long long>(bound_.count()),
                             what_.c_str());
                std::_Exit(1);
            }
        }
    }
    std::chrono::seconds bound_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_;
    long asked_ = 0;
    bool done_ = false;
    std::thread thread_;
};

// Every object a reader finds below iface, iface included.
void Collect(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& out, int depth = 0)
{
    if (!iface || depth > 20)
        return;
    out.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        Collect(iface->child(i), out, depth + 1);
}
}  // namespace

// Every text of every window (the fields, lists, text areas and labels, the
// help document, the support text) answers every question a reader asks:
// character, word, sentence, line and paragraph before, at and after every
// offset from 0 to the length, and -1 and -2 (the end, the caret), each
// answer within a bound.
TEST_F(KeyboardTest, EveryTextAnswersEveryQuestionAtOnce)
{
    Application->SetMainForm(form.get());
    for (int i = 0; i < 200 && !form->SetSup->TechForm(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Application->OnIdle = nullptr;
    Application->SetMainForm(nullptr);
    ASSERT_NE(form->SetSup->TechForm(), nullptr);
    form->SetSup->HelpForm()->ShowWindow();
    form->SetSup->TechForm()->ShowWindow();
    for (int i = 0; i < form->BoardImage1->ControlCount(); ++i)
        if (auto* c = dynamic_cast<TBoardHighlight*>(form->BoardImage1->Controls(i)))
            c->Click();
    form->BaseEdit->SetText(QStringLiteral("3E0 x"));  // a text of words, pasted

    std::vector<QAccessibleInterface*> objects;
    for (TForm* f : TForm::Forms())
        if (f->isVisible())
            Collect(Face(f), objects);
    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                                   QAccessible::ParagraphBoundary};
    Watchdog watchdog(std::chrono::seconds(20));
    int texts = 0;
    for (QAccessibleInterface* o : objects) {
        QAccessibleTextInterface* t = o->textInterface();
        if (!t)
            continue;
        ++texts;
        const int n = t->characterCount();
        const QString name = o->text(QAccessible::Name);
        watchdog.Asking(name.toStdString() + ": the whole text");
        ASSERT_EQ(t->text(0, n).size(), n) << name.toStdString();
        for (int offset = -2; offset <= n; ++offset)
            for (QAccessible::TextBoundaryType type : types) {
                watchdog.Asking(name.toStdString() + " at " + std::to_string(offset) + " by " + std::to_string(type));
                int s = -1, e = -1;
                t->textBeforeOffset(offset, type, &s, &e);
                EXPECT_LE(e, n);
                t->textAtOffset(offset, type, &s, &e);
                EXPECT_LE(s, e);
                EXPECT_LE(e, n);
                t->textAfterOffset(offset, type, &s, &e);
                EXPECT_LE(e, n);
            }
    }
    EXPECT_GE(texts, 10) << "the fields, lists, text areas and documents of the windows";
    // The field's word at its end, the question that hung Qt's line edit.
    int s = -1, e = -1;
    EXPECT_EQ(Face(form->BaseEdit)->textInterface()->textAtOffset(5, QAccessible::WordBoundary, &s, &e),
              QStringLiteral("x"));
}
