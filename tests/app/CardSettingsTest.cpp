// The card settings on the real main window, driven as a user drives them:
// each popup opened from its circle (so the panel's OnEnter runs as in the
// program), text typed through the key filter or pasted past it, jumpers
// clicked, list items picked and typed.
#include "BoardHighlight.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Label.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "TestSupport.h"
#include "ThreeJumper.h"
#include "TwoJumper.h"
#include "template.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStyleHints>
#include <QTest>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kPlusMinus = QString(QChar(0x00B1));

QString Pm(const char* rest) { return kPlusMinus + QLatin1String(rest); }

// Pixels of a label's text that would fall outside its box: the text is drawn
// as the label aligns it, on a larger canvas and unclipped.
int InkOutside(const TLabel& l)
{
    constexpr int margin = 40;
    const QRect box(margin, margin, l.Width(), l.Height());
    QImage image(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    Qt::Alignment align = l.Alignment() == taCenter         ? Qt::AlignHCenter
                          : l.Alignment() == taRightJustify ? Qt::AlignRight
                                                            : Qt::AlignLeft;
    align |= l.Layout() == tlCenter ? Qt::AlignVCenter : l.Layout() == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    {
        QPainter p(&image);
        p.setFont(l.Font().ToQFont());
        p.setPen(Qt::black);
        p.drawText(box, static_cast<int>(align) | Qt::TextDontClip, l.DisplayText());
    }
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && !box.contains(x, y))
                ++outside;
    return outside;
}

class CardSettingsTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        form = std::make_unique<TMainForm>(nullptr);
    }
    void TearDown() override
    {
        // Nothing the user did may end in an error report or a message box.
        EXPECT_TRUE(Seam().errors.isEmpty()) << Seam().errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Seam().boxes.isEmpty()) << Seam().boxes.join(QLatin1Char('\n')).toStdString();
        form.reset();
        SeamTest::TearDown();
    }

    template <typename T>
    T* F(const char* name) const
    {
        return form->Field<T>(name);
    }
    template <typename T>
    T* F(const QString& name) const
    {
        return form->Field<T>(name.toLatin1().constData());
    }

    // The pointer enters a circle: its popup takes the panel and gives it the
    // focus, which runs the panel's OnEnter.
    void Open(const char* circle) { F<TBoardHighlight>(circle)->Perform(CM_MOUSEENTER, 0, 0); }

    // The focus leaves the panel for its popup's Done button and comes back.
    void Reenter(const char* panelName)
    {
        auto* panel = F<TRadioPanel>(panelName);
        auto* popup = dynamic_cast<TPopupForm*>(panel->ParentForm());
        ASSERT_NE(popup, nullptr) << panelName << " is not on a popup";
        popup->DoneButton()->SetFocus();
        ASSERT_FALSE(panel->ContainsControl(popup->ActiveControl()));
        panel->SetFocus();
        ASSERT_EQ(popup->ActiveControl(), panel);
    }

    // ---- Base address

    TEdit* Edit() const { return form->BaseEdit; }
    QLineEdit* Line() const { return Edit()->findChild<QLineEdit*>(); }
    // Select all, then key in text character by character through the filter.
    void Type(const QString& text)
    {
        Line()->selectAll();
        Edit()->TypeChar(8);
        for (char32_t c : text.toUcs4())
            Edit()->TypeChar(c);
    }
    // Select all, then paste text, which no key filter sees.
    void PasteAll(const QString& text)
    {
        Line()->selectAll();
        PasteInto(Line(), text);
    }
    // The base jumpers A5..A9: C closed, O open.
    QString BaseJumpers() const
    {
        QString out;
        for (int n = 5; n <= 9; ++n)
            out += F<TTwoJumper>(QStringLiteral("BaseJumper%1").arg(n))->Closed() ? QLatin1Char('C') : QLatin1Char('O');
        return out;
    }
    QString Feedback() const { return form->BaseLabelFeedback->Caption(); }
    bool ShowsValid() const { return !Edit()->ParentColor() && Edit()->Color() == clWindow; }
    bool ShowsInvalid() const { return Edit()->ParentColor() && Edit()->Color() == clBtnFace; }

    // ---- Interrupt level

    // The interrupt list's edit field.
    QLineEdit* IRQField() const { return form->IRQBox->findChild<QLineEdit*>(); }
    // Select all in the list's field, then key in text.
    void TypeIRQ(const QString& text)
    {
        IRQField()->selectAll();
        QTest::keyClicks(IRQField(), text);
    }

    // Names of the closed interrupt jumpers.
    QStringList ClosedIRQJumpers() const
    {
        QStringList out;
        for (int i = 0; i < 10; ++i)
            if (F<TTwoJumper>(QStringLiteral("IRQ%1").arg(i))->Closed())
                out << QStringLiteral("IRQ%1").arg(i);
        return out;
    }
    // The label on a jumper's row of the interrupt panel.
    TLabel* RowLabel(const TControl* jumper) const
    {
        TRadioPanel* panel = F<TRadioPanel>("IRQPanel");
        TLabel* found = nullptr;
        for (int i = 0; i < panel->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(panel->Controls(i)); l && l->Top() == jumper->Top()) {
                EXPECT_EQ(found, nullptr) << "two labels on the row of " << jumper->Name().toStdString();
                found = l;
            }
        return found;
    }

    std::unique_ptr<TMainForm> form;
};

// ---------------------------------------------------------------------------
// The stored layout

TEST_F(CardSettingsTest, StoredStateIsTheFactorySettingBeforeAnyPopup)
{
    EXPECT_EQ(Edit()->Text(), QStringLiteral("300"));
    EXPECT_EQ(Line()->text(), QStringLiteral("300"));
    EXPECT_TRUE(ShowsValid());
    EXPECT_EQ(Edit()->MaxLength(), 0);
    EXPECT_EQ(Edit()->TabOrder(), 0);
    EXPECT_EQ(Feedback(), QString());
    EXPECT_EQ(BaseJumpers(), QStringLiteral("CCCOO"));

    EXPECT_EQ(form->IRQBox->Style(), csDropDown);
    EXPECT_EQ(form->IRQBox->ItemIndex(), -1);
    EXPECT_EQ(form->IRQBox->ComboText(), QString());
    EXPECT_EQ(form->IRQBox->Items().size(), 11);
    EXPECT_EQ(form->IRQBox->TabOrder(), 0);
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());

    for (TComboBox* box :
         {form->DACSpanABox, form->DACPolarABox, form->DACSpanBBox, form->DACPolarBBox, form->PowerSelCombo}) {
        EXPECT_EQ(box->Style(), csDropDownList) << box->Name().toStdString();
        EXPECT_EQ(box->ItemIndex(), -1) << box->Name().toStdString();
    }
    for (TThreeJumper* j : {form->DACSpanAJumper, form->DACPolarAJumper, form->DACSpanBJumper, form->DACPolarBJumper,
                            form->PowerSelJumper}) {
        EXPECT_EQ(j->JumperState(), jsLeft) << j->Name().toStdString();
        EXPECT_FALSE(j->AllowOpen()) << j->Name().toStdString();
    }
    EXPECT_EQ(form->RangeALabel->Caption(), Pm("5V"));
    EXPECT_EQ(form->RangeBLabel->Caption(), Pm("5V"));

    // Keying the stored address in again changes nothing.
    Open("BaseHighlight");
    Type(QStringLiteral("300"));
    EXPECT_EQ(Feedback(), QString());
    EXPECT_EQ(BaseJumpers(), QStringLiteral("CCCOO"));
}

// Every caption fits its box, and each caption stands by the jumper it names.
TEST_F(CardSettingsTest, CaptionsFitAndStandByTheirJumpers)
{
    for (const char* name : {"BasePanel", "IRQPanel", "DACRangeAPanel", "DACRangeBPanel", "PowerSelPanel"}) {
        TRadioPanel* panel = F<TRadioPanel>(name);
        for (int i = 0; i < panel->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(panel->Controls(i))) {
                EXPECT_FALSE(l->AutoSize()) << l->Name().toStdString();
                EXPECT_EQ(InkOutside(*l), 0) << l->Name().toStdString() << " \"" << l->Caption().toStdString() << '"';
            }
    }
    for (int n = 5; n <= 9; ++n) {
        auto* j = F<TTwoJumper>(QStringLiteral("BaseJumper%1").arg(n));
        auto* l = F<TLabel>(QStringLiteral("BaseLabel%1").arg(n));
        EXPECT_EQ(l->Caption(), QStringLiteral("A%1").arg(n));
        EXPECT_EQ(l->Left(), j->Left());
        EXPECT_EQ(l->Top() + l->Height(), j->Top()) << "A" << n << " sits right above its jumper";
        EXPECT_EQ(j->Orientation(), otLeft);
        EXPECT_EQ(j->Width(), 18);
        EXPECT_EQ(j->Height(), 34);
    }
    // Row k of the interrupt column is labelled with the number of list item
    // k, and every row's label ends before its jumper starts.
    const QStringList items = form->IRQBox->Items();
    for (int i = 0; i < 10; ++i) {
        auto* j = F<TTwoJumper>(QStringLiteral("IRQ%1").arg(i));
        TLabel* l = RowLabel(j);
        ASSERT_NE(l, nullptr) << j->Name().toStdString();
        EXPECT_EQ(QStringLiteral("IRQ") + l->Caption(), items[i + 1]) << j->Name().toStdString();
        EXPECT_LE(l->Left() + l->Width(), j->Left());
    }
    // In both range groups the caption under a jumper names its function.
    for (auto [span, polar] : {std::pair{form->DACSpanAJumper, form->DACPolarAJumper},
                               std::pair{form->DACSpanBJumper, form->DACPolarBJumper}}) {
        TRadioPanel* panel = dynamic_cast<TRadioPanel*>(span->Parent());
        for (int i = 0; i < panel->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(panel->Controls(i)); l && l->Top() == 24) {
                if (l->Left() == span->Left())
                    EXPECT_EQ(l->Caption(), QStringLiteral("5V / 10V")) << l->Name().toStdString();
                else if (l->Left() == polar->Left())
                    EXPECT_EQ(l->Caption(), QStringLiteral("UNI / BI")) << l->Name().toStdString();
                else
                    ADD_FAILURE() << l->Name().toStdString() << " stands under no jumper";
            }
    }
}

// ---------------------------------------------------------------------------
// Base address

struct TypedCase {
    const char* typed;
    const char* shown;
    const char* feedback;
    const char* jumpers;  // A5..A9
};

TEST_F(CardSettingsTest, TypedAddressSetsJumpersAndExplainsWhatTheCardCanDo)
{
    Open("BaseHighlight");
    const TypedCase cases[] = {
        {"310", "310", "Actual: 300", "CCCOO"},
        {"1300", "1300", "Actual: 300", "CCCOO"},
        {"2A0", "2A0", "", "OCOCO"},
        {"3e0", "3E0", "", "OOOOO"},
        {"0300", "0300", "", "CCCOO"},
        {"1F", "1F", "Actual: 0", "CCCCC"},
        {"0", "0", "", "CCCCC"},
        {"000", "000", "", "CCCCC"},
        {"20", "20", "", "OCCCC"},
        {"200", "200", "", "CCCCO"},
        {"abcdef", "ABCDEF", "Actual: 1E0", "OOOOC"},
        {"000000300", "000000300", "", "CCCOO"},
        {"FFFFFFFF", "FFFFFFFF", "Actual: 3E0", "OOOOO"},
        {"3 0-0G", "300", "", "CCCOO"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Edit()->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Feedback(), QString::fromLatin1(c.feedback));
        EXPECT_EQ(BaseJumpers(), QString::fromLatin1(c.jumpers));
        EXPECT_TRUE(ShowsValid());
    }
}

// Text that is no address greys the field into the panel and changes nothing
// else: the jumpers and the feedback still describe the last address.
TEST_F(CardSettingsTest, InvalidTextOnlyGreysTheField)
{
    Open("BaseHighlight");
    ASSERT_EQ(F<TRadioPanel>("BasePanel")->Color(), clBtnFace);
    const char16_t* invalid[] = {u"",
                                 u"30 0",
                                 u"-300",
                                 u"0x300",
                                 u"$300",
                                 u"123456789",
                                 u" 300",
                                 u"300 ",
                                 u"+300",
                                 u"3.0",
                                 u"\uFF13\uFF10\uFF10",
                                 u"\u0663\u0660\u0660",
                                 u"3\u0660\u0660"};
    for (const char16_t* text : invalid) {
        const QString t = QString::fromUtf16(text);
        SCOPED_TRACE(t.toStdString());
        Type(QStringLiteral("2A1"));
        ASSERT_TRUE(ShowsValid());
        ASSERT_EQ(Feedback(), QStringLiteral("Actual: 2A0"));
        PasteAll(t);
        EXPECT_EQ(Edit()->Text(), t);
        EXPECT_TRUE(ShowsInvalid());
        EXPECT_EQ(Feedback(), QStringLiteral("Actual: 2A0"));
        EXPECT_EQ(BaseJumpers(), QStringLiteral("OCOCO"));
    }
    // Backspacing the field empty is no address either.
    Type(QStringLiteral("3"));
    Edit()->TypeChar(8);
    EXPECT_EQ(Edit()->Text(), QString());
    EXPECT_TRUE(ShowsInvalid());
    EXPECT_EQ(BaseJumpers(), QStringLiteral("CCCCC"));

    // Pasted addresses that are valid are taken like typed ones.
    PasteAll(QStringLiteral("3e0"));
    EXPECT_TRUE(ShowsValid());
    EXPECT_EQ(Edit()->Text(), QStringLiteral("3e0"));
    EXPECT_EQ(BaseJumpers(), QStringLiteral("OOOOO"));

    // The field has no length limit: leading zeros of any number are taken
    // whole, and the address behind them counts.
    const QString longText = QString(40000, u'0') + QStringLiteral("2A0");
    PasteAll(longText);
    EXPECT_EQ(Line()->text().size(), longText.size());
    EXPECT_TRUE(ShowsValid());
    EXPECT_EQ(Feedback(), QString());
    EXPECT_EQ(BaseJumpers(), QStringLiteral("OCOCO"));
}

TEST_F(CardSettingsTest, KeyFilterLetsOnlyHexDigitsThrough)
{
    Open("BaseHighlight");
    struct KeyCase {
        char32_t key;
        const char* result;
    };
    const KeyCase cases[] = {
        {'0', "0"},   {'9', "9"},   {'A', "A"},   {'F', "F"},   {'a', "A"},   {'b', "B"},   {'f', "F"},    {'G', ""},
        {'g', ""},    {'x', ""},    {' ', ""},    {'-', ""},    {'+', ""},    {'$', ""},    {'.', ""},     {'\t', ""},
        {0xFF13, ""}, {0x0663, ""}, {0x00B2, ""}, {0x00E9, ""}, {0x20AC, ""}, {0x00BC, ""}, {0x1D7D1, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.key));
        Type(QString());
        Edit()->TypeChar(c.key);
        EXPECT_EQ(Edit()->Text(), QString::fromLatin1(c.result));
    }
    // Backspace passes and takes one character back.
    Type(QStringLiteral("30"));
    Edit()->TypeChar(8);
    EXPECT_EQ(Edit()->Text(), QStringLiteral("3"));
}

// The same filter behind real key presses on the line edit.
TEST_F(CardSettingsTest, RealKeyPressesGoThroughTheFilter)
{
    Open("BaseHighlight");
    Type(QString());
    auto press = [&](int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(Line(), &e);
    };
    press(Qt::Key_3, QStringLiteral("3"));
    press(Qt::Key_E, QStringLiteral("e"));
    press(Qt::Key_G, QStringLiteral("g"));
    press(Qt::Key_Minus, QStringLiteral("-"));
    press(Qt::Key_Space, QStringLiteral(" "));
    press(0, QString(QChar(0xFF10)));  // a full-width 0 from an input method
    // Characters the line edit takes although QChar calls them unprintable:
    // beyond the first plane, private use, format characters.
    const char32_t mathematicalZero = 0x1D7CE;
    press(0, QString::fromUcs4(&mathematicalZero, 1));
    press(0, QString(QChar(0xE030)));
    press(0, QString(QChar(0x200D)));
    press(0, QString(QChar(0x00AD)));
    press(Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(Edit()->Text(), QStringLiteral("3E0"));
    EXPECT_EQ(BaseJumpers(), QStringLiteral("OOOOO"));
    press(Qt::Key_Backspace, QString());
    press(Qt::Key_Backspace, QString());
    EXPECT_EQ(Edit()->Text(), QStringLiteral("3"));
    EXPECT_EQ(Feedback(), QStringLiteral("Actual: 0"));
    press(Qt::Key_F, QStringLiteral("F"), Qt::ShiftModifier);
    press(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(Edit()->Text(), QStringLiteral("3F1"));
    EXPECT_EQ(Feedback(), QStringLiteral("Actual: 3E0"));
}

// Editing keys and clipboard chords keep working in the field, with the
// texts the X11 keyboard gives them (Delete brings "\x7f", a Ctrl chord its
// control character); they never reach the filter as typed characters.
TEST_F(CardSettingsTest, EditingKeysAndClipboardChordsWorkInTheAddressField)
{
    Open("BaseHighlight");
    Type(QStringLiteral("300"));
    auto press = [&](int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(Line(), &e);
    };
    const QString del(QChar(0x7F));
    press(Qt::Key_Home, QString());
    press(Qt::Key_Delete, del);
    EXPECT_EQ(Edit()->Text(), QStringLiteral("00"));
    press(Qt::Key_End, QString());
    press(Qt::Key_Left, QString());
    press(Qt::Key_Delete, del);
    EXPECT_EQ(Edit()->Text(), QStringLiteral("0"));
    press(Qt::Key_Z, QString(QChar(0x1A)), Qt::ControlModifier);  // undo
    EXPECT_EQ(Edit()->Text(), QStringLiteral("00"));

    Type(QStringLiteral("2A0"));
    press(Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    press(Qt::Key_C, QString(QChar(0x03)), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2A0"));
    press(Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier);
    EXPECT_EQ(Edit()->Text(), QString());
    EXPECT_TRUE(ShowsInvalid());
    press(Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(Edit()->Text(), QStringLiteral("2A0"));
    EXPECT_EQ(BaseJumpers(), QStringLiteral("OCOCO"));
    EXPECT_TRUE(ShowsValid());
}

// Chords with Alt, Meta or AltGr that nothing in the popup takes bring their
// text to the field like plain keys, so they meet the filter like plain keys:
// no "300gz", and Alt+a to Alt+f give upper-case letters.
TEST_F(CardSettingsTest, ChordsNoShortcutTakesMeetTheFilter)
{
    Open("BaseHighlight");
    struct ChordCase {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        const char* result;  // after "300"
    };
    const ChordCase cases[] = {
        {Qt::Key_G, "g", Qt::AltModifier, "300"},
        {Qt::Key_Z, "z", Qt::AltModifier, "300"},
        {Qt::Key_A, "a", Qt::AltModifier, "300A"},
        {Qt::Key_F, "f", Qt::AltModifier, "300F"},
        {Qt::Key_E, "E", Qt::AltModifier | Qt::ShiftModifier, "300E"},
        {Qt::Key_1, "1", Qt::AltModifier, "3001"},
        {Qt::Key_B, "b", Qt::MetaModifier, "300B"},
        {Qt::Key_Minus, "-", Qt::MetaModifier, "300"},
        {Qt::Key_At, "@", Qt::ControlModifier | Qt::AltModifier, "300"},
        {Qt::Key_Backspace, "\b", Qt::ShiftModifier, "30"},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.text);
        Type(QStringLiteral("300"));
        QTest::sendKeyEvent(QTest::Click, Line(), c.key, QString::fromLatin1(c.text), c.mods);
        EXPECT_EQ(Edit()->Text(), QString::fromLatin1(c.result));
        EXPECT_TRUE(ShowsValid());
    }
}

// A dead key brings no text of its own; the character it composes with the
// next key arrives as an input method's commit (so do compose sequences and
// IBus or fcitx commits), and each of its characters meets the filter.
TEST_F(CardSettingsTest, ComposedAndCommittedCharactersMeetTheFilter)
{
    Open("BaseHighlight");
    Type(QStringLiteral("300"));
    auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(Line(), &e);
    };
    QTest::sendKeyEvent(QTest::Click, Line(), Qt::Key_Dead_Acute, QString(), Qt::NoModifier);
    commit(QStringLiteral("\u00e1"));  // dead acute, a
    QTest::sendKeyEvent(QTest::Click, Line(), Qt::Key_Dead_Circumflex, QString(), Qt::NoModifier);
    commit(QStringLiteral("\u00ea"));  // dead circumflex, e
    EXPECT_EQ(Edit()->Text(), QStringLiteral("300"));
    EXPECT_TRUE(ShowsValid());

    struct CommitCase {
        const char16_t* commit;
        const char* result;
    };
    const CommitCase cases[] = {
        {u"\u00b4", ""}, {u"e\u0301", "E"}, {u"b", "B"}, {u"3\u00e90", "30"}, {u"\uff13", ""}, {u"2a0", "2A0"},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.commit).toStdString());
        Type(QString());
        commit(QString::fromUtf16(c.commit));
        EXPECT_EQ(Edit()->Text(), QString::fromLatin1(c.result));
    }
    EXPECT_EQ(BaseJumpers(), QStringLiteral("OCOCO"));
}

// While an input method composes, the field shows of the pre-edit only what
// the filter lets through (raised as typing raises it); the text itself
// changes only with the commit.
TEST_F(CardSettingsTest, PreeditShowsOnlyWhatTheFilterLetsThrough)
{
    Open("BaseHighlight");
    Type(QStringLiteral("30"));
    // A caret that does not blink, so that two pictures of one state agree.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const QImage plain = Line()->grab().toImage();
    auto composing = [&](const QString& text) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        const int n = static_cast<int>(text.size());
        QInputMethodEvent e(text,
                            {{QInputMethodEvent::Cursor, n, 1}, {QInputMethodEvent::TextFormat, 0, n, underline}});
        QCoreApplication::sendEvent(Line(), &e);
        EXPECT_EQ(Edit()->Text(), QStringLiteral("30"));
        return Line()->grab().toImage();
    };
    const QImage shownF = composing(QStringLiteral("F"));
    EXPECT_NE(shownF, plain) << "a pre-edit the filter passes is shown";
    EXPECT_EQ(composing(QStringLiteral("f")), shownF);
    EXPECT_EQ(composing(QStringLiteral("g\u00e9f-")), shownF);
    EXPECT_EQ(composing(QStringLiteral("g\u00e9")), plain) << "nothing of a refused pre-edit is shown";
    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("\u00e9f"));
    QCoreApplication::sendEvent(Line(), &done);
    EXPECT_EQ(Edit()->Text(), QStringLiteral("30F"));
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

struct ClickCase {
    const char* start;
    std::vector<int> bits;  // jumpers clicked, in order
    std::vector<const char*> texts;  // the field after each click
};

TEST_F(CardSettingsTest, JumperClicksWriteTheAddress)
{
    Open("BaseHighlight");
    const ClickCase cases[] = {
        {"300", {9}, {"100"}},           {"300", {8, 9}, {"200", "0"}},
        {"310", {5}, {"320"}},           {"0", {5, 6, 7, 8, 9}, {"20", "60", "E0", "1E0", "3E0"}},
        {"3E0", {9, 9}, {"1E0", "3E0"}}, {"ABCDEF", {9}, {"3E0"}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.start);
        Type(QString::fromLatin1(c.start));
        for (size_t i = 0; i < c.bits.size(); ++i) {
            F<TTwoJumper>(QStringLiteral("BaseJumper%1").arg(c.bits[i]))->Click();
            EXPECT_EQ(Edit()->Text(), QString::fromLatin1(c.texts[i]));
            // What the jumpers give is always settable, so there is nothing to explain.
            EXPECT_EQ(Feedback(), QString());
            EXPECT_TRUE(ShowsValid());
        }
    }
}

TEST_F(CardSettingsTest, JumperClickOnInvalidTextRestoresTheField)
{
    Open("BaseHighlight");
    Type(QStringLiteral("310"));
    PasteAll(QStringLiteral("0x310"));
    ASSERT_TRUE(ShowsInvalid());
    F<TTwoJumper>("BaseJumper9")->Click();
    EXPECT_EQ(Edit()->Text(), QStringLiteral("100"));
    EXPECT_EQ(Feedback(), QString());
    EXPECT_EQ(BaseJumpers(), QStringLiteral("CCCOC"));
    EXPECT_TRUE(ShowsValid());
}

// ---------------------------------------------------------------------------
// Interrupt level

TEST_F(CardSettingsTest, FirstInterruptPopupShowsNoneAndNumbersTheJumpers)
{
    Open("IRQBoardHighlight");
    EXPECT_EQ(form->IRQBox->ItemIndex(), 0);
    EXPECT_EQ(form->IRQBox->ComboText(), QStringLiteral("None"));
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());
    EXPECT_EQ(IRQJumpers[0], nullptr);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(IRQJumpers[k], F<TTwoJumper>(QStringLiteral("IRQ%1").arg(k - 1))) << k;
        EXPECT_EQ(IRQJumpers[k]->Tag(), k);
    }
}

// The table is shared and outlives the controls it names: a freed jumper's
// entry reads empty, and the list goes on serving the jumpers still there.
TEST_F(CardSettingsTest, FreedInterruptJumperLeavesAnEmptyEntry)
{
    Open("IRQBoardHighlight");
    form->IRQBox->PickItem(5);
    delete F<TTwoJumper>("IRQ3");
    EXPECT_EQ(IRQJumpers[4], nullptr);
    TTwoJumper* irq4 = F<TTwoJumper>("IRQ4");
    form->IRQBox->PickItem(4);
    EXPECT_FALSE(irq4->Closed());
    form->IRQBox->PickItem(5);
    EXPECT_TRUE(irq4->Closed());
}

TEST_F(CardSettingsTest, EachListPickClosesExactlyItsJumper)
{
    Open("IRQBoardHighlight");
    struct PickCase {
        int index;
        const char* jumper;
        const char* irq;
    };
    const PickCase cases[] = {
        {1, "IRQ0", "3"},  {2, "IRQ1", "4"},  {3, "IRQ2", "5"},  {4, "IRQ3", "6"},  {5, "IRQ4", "7"},
        {6, "IRQ5", "10"}, {7, "IRQ6", "11"}, {8, "IRQ7", "12"}, {9, "IRQ8", "14"}, {10, "IRQ9", "15"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.index);
        form->IRQBox->PickItem(c.index);
        EXPECT_EQ(form->IRQBox->ComboText(), QStringLiteral("IRQ") + QLatin1String(c.irq));
        EXPECT_EQ(ClosedIRQJumpers(), QStringList{QString::fromLatin1(c.jumper)});
        // The user sees the chosen number beside the closed jumper.
        TLabel* label = RowLabel(F<TTwoJumper>(c.jumper));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), QString::fromLatin1(c.irq));
    }
    form->IRQBox->PickItem(0);
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());
}

TEST_F(CardSettingsTest, JumperClicksMoveTheInterrupt)
{
    Open("IRQBoardHighlight");
    form->IRQBox->PickItem(3);
    ASSERT_EQ(ClosedIRQJumpers(), QStringList{QStringLiteral("IRQ2")});

    struct Step {
        const char* clicked;
        const char* item;
        QStringList closed;
    };
    const Step steps[] = {
        {"IRQ5", "IRQ10", {QStringLiteral("IRQ5")}},  // an open jumper takes over
        {"IRQ0", "IRQ3", {QStringLiteral("IRQ0")}},
        {"IRQ0", "None", {}},  // opening the closed one leaves none
        {"IRQ9", "IRQ15", {QStringLiteral("IRQ9")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clicked);
        F<TTwoJumper>(s.clicked)->Click();
        EXPECT_EQ(form->IRQBox->ComboText(), QString::fromLatin1(s.item));
        EXPECT_EQ(ClosedIRQJumpers(), s.closed);
    }
}

TEST_F(CardSettingsTest, TypedInterruptText)
{
    Open("IRQBoardHighlight");
    form->IRQBox->PickItem(4);
    ASSERT_EQ(ClosedIRQJumpers(), QStringList{QStringLiteral("IRQ3")});
    TypeIRQ(QStringLiteral("IRQ"));
    EXPECT_EQ(form->IRQBox->ItemIndex(), -1);
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());
    // Text that spells an item selects it.
    TypeIRQ(QStringLiteral("IRQ12"));
    EXPECT_EQ(form->IRQBox->ItemIndex(), 8);
    EXPECT_EQ(ClosedIRQJumpers(), QStringList{QStringLiteral("IRQ7")});
    TypeIRQ(QStringLiteral("12"));
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());
}

TEST_F(CardSettingsTest, InterruptChoiceSurvivesFocusReentry)
{
    Open("IRQBoardHighlight");
    form->IRQBox->PickItem(5);
    // Emptying the table shows that the re-entry really ran the panel's OnEnter.
    IRQJumpers.fill(nullptr);
    Reenter("IRQPanel");
    EXPECT_EQ(IRQJumpers[5], F<TTwoJumper>("IRQ4"));
    EXPECT_EQ(form->IRQBox->ItemIndex(), 5);
    EXPECT_EQ(ClosedIRQJumpers(), QStringList{QStringLiteral("IRQ4")});

    // Text that selects nothing is no choice: the next entry shows "None".
    TypeIRQ(QStringLiteral("IRQ"));
    Reenter("IRQPanel");
    EXPECT_EQ(form->IRQBox->ItemIndex(), 0);
    EXPECT_EQ(form->IRQBox->ComboText(), QStringLiteral("None"));
    EXPECT_EQ(ClosedIRQJumpers(), QStringList());
}

// The table outlives windows and may hold another window's jumpers, or none.
TEST_F(CardSettingsTest, InterruptHandlersSurviveAnUnfilledOrForeignTable)
{
    {
        TMainForm gone(nullptr);
        gone.IRQPanelEnter(nullptr);
        ASSERT_NE(IRQJumpers[1], nullptr);
    }
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(IRQJumpers[k], nullptr) << k;
    form->IRQBoxChange(nullptr);
    F<TTwoJumper>("IRQ3")->Click();  // numbered by no entry yet
    EXPECT_EQ(form->IRQBox->ItemIndex(), -1);

    TMainForm other(nullptr);
    other.IRQPanelEnter(nullptr);
    other.IRQBox->PickItem(2);
    ASSERT_TRUE(other.Field<TTwoJumper>("IRQ1")->Closed());
    form->IRQBoxChange(nullptr);
    F<TTwoJumper>("IRQ5")->Click();
    EXPECT_TRUE(other.Field<TTwoJumper>("IRQ1")->Closed());
    EXPECT_EQ(other.IRQBox->ItemIndex(), 2);
    EXPECT_EQ(form->IRQBox->ItemIndex(), -1);
}

// ---------------------------------------------------------------------------
// Output ranges

struct RangeGroup {
    const char* circle;
    const char* panel;
    TComboBox* TMainForm::*span;
    TComboBox* TMainForm::*polar;
    TThreeJumper* TMainForm::*spanJumper;
    TThreeJumper* TMainForm::*polarJumper;
    TLabel* TMainForm::*label;
};

const RangeGroup kGroupA{"Range4Highlight",        "DACRangeAPanel",           &TMainForm::DACSpanABox,
                         &TMainForm::DACPolarABox, &TMainForm::DACSpanAJumper, &TMainForm::DACPolarAJumper,
                         &TMainForm::RangeALabel};
const RangeGroup kGroupB{"BoardHighlight1",        "DACRangeBPanel",           &TMainForm::DACSpanBBox,
                         &TMainForm::DACPolarBBox, &TMainForm::DACSpanBJumper, &TMainForm::DACPolarBJumper,
                         &TMainForm::RangeBLabel};

// "span list|polarity list|span jumper|polarity jumper|range"
QString RangeState(const TMainForm& f, const RangeGroup& g)
{
    auto pair = [](const TThreeJumper* j) {
        return j->JumperState() == jsLeft    ? QStringLiteral("L")
               : j->JumperState() == jsRight ? QStringLiteral("R")
                                             : QStringLiteral("open");
    };
    return QStringList{(f.*g.span)->ComboText(), (f.*g.polar)->ComboText(), pair(f.*g.spanJumper),
                       pair(f.*g.polarJumper), (f.*g.label)->Caption()}
        .join(QLatin1Char('|'));
}

// jumpers: the span jumper's pair, then the polarity jumper's ("LR").
QString State(const char* span, const char* polar, const char* jumpers, const QString& range)
{
    const QString pairs = QString::fromLatin1(jumpers);
    return QStringList{QString::fromLatin1(span), QString::fromLatin1(polar), pairs.left(1), pairs.mid(1), range}.join(
        QLatin1Char('|'));
}

TEST_F(CardSettingsTest, RangeGroupsFollowListsAndJumpers)
{
    enum Action { PickSpan, PickPolar, ClickSpan, ClickPolar };
    struct Step {
        Action action;
        int index;
        QString expected;
    };
    const Step steps[] = {
        {PickSpan, 1, State("10V", "BiPolar", "RR", Pm("10V"))},
        {PickPolar, 0, State("10V", "UniPolar", "RL", QStringLiteral("0-10V"))},
        {ClickSpan, 0, State("5V", "UniPolar", "LL", QStringLiteral("0-5V"))},
        {ClickPolar, 0, State("5V", "BiPolar", "LR", Pm("5V"))},
        {ClickPolar, 0, State("5V", "UniPolar", "LL", QStringLiteral("0-5V"))},
        {ClickPolar, 0, State("5V", "BiPolar", "LR", Pm("5V"))},
        {ClickSpan, 0, State("10V", "BiPolar", "RR", Pm("10V"))},
        {ClickSpan, 0, State("5V", "BiPolar", "LR", Pm("5V"))},
        {PickPolar, 0, State("5V", "UniPolar", "LL", QStringLiteral("0-5V"))},
        {PickSpan, 1, State("10V", "UniPolar", "RL", QStringLiteral("0-10V"))},
        {PickPolar, 1, State("10V", "BiPolar", "RR", Pm("10V"))},
        {PickSpan, 0, State("5V", "BiPolar", "LR", Pm("5V"))},
    };
    for (const RangeGroup* g : {&kGroupA, &kGroupB}) {
        SCOPED_TRACE(g->panel);
        Open(g->circle);
        EXPECT_EQ(RangeState(*form, *g), State("5V", "BiPolar", "LR", Pm("5V")));
        int n = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(++n);
            switch (s.action) {
            case PickSpan: (form.get()->*g->span)->PickItem(s.index); break;
            case PickPolar: (form.get()->*g->polar)->PickItem(s.index); break;
            case ClickSpan: (form.get()->*g->spanJumper)->Click(); break;
            case ClickPolar: (form.get()->*g->polarJumper)->Click(); break;
            }
            EXPECT_EQ(RangeState(*form, *g), s.expected);
        }
    }
}

TEST_F(CardSettingsTest, RangeGroupsAreIndependentAndKeepTheirChoice)
{
    Open(kGroupA.circle);
    form->DACSpanABox->PickItem(1);
    form->DACPolarABox->PickItem(0);
    const QString a = State("10V", "UniPolar", "RL", QStringLiteral("0-10V"));
    ASSERT_EQ(RangeState(*form, kGroupA), a);

    Open(kGroupB.circle);
    EXPECT_EQ(RangeState(*form, kGroupB), State("5V", "BiPolar", "LR", Pm("5V")));
    form->DACSpanBJumper->Click();
    EXPECT_EQ(RangeState(*form, kGroupB), State("10V", "BiPolar", "RR", Pm("10V")));
    EXPECT_EQ(RangeState(*form, kGroupA), a);

    Reenter(kGroupA.panel);
    EXPECT_EQ(RangeState(*form, kGroupA), a);
    Reenter(kGroupB.panel);
    EXPECT_EQ(RangeState(*form, kGroupB), State("10V", "BiPolar", "RR", Pm("10V")));
}

// The keyboard reaches the span list first in both groups; in group B that
// list is the right one, under the right-hand jumper.
TEST_F(CardSettingsTest, SpanListComesFirstInTheKeyboardOrder)
{
    EXPECT_EQ(form->DACSpanABox->TabOrder(), 0);
    EXPECT_EQ(form->DACPolarABox->TabOrder(), 1);
    EXPECT_LT(form->DACSpanABox->Left(), form->DACPolarABox->Left());
    EXPECT_EQ(form->DACSpanBBox->TabOrder(), 0);
    EXPECT_EQ(form->DACPolarBBox->TabOrder(), 1);
    EXPECT_GT(form->DACSpanBBox->Left(), form->DACPolarBBox->Left());
    EXPECT_GT(form->DACSpanBJumper->Left(), form->DACPolarBJumper->Left());
}

// ---------------------------------------------------------------------------
// Power source

TEST_F(CardSettingsTest, PowerSourceFollowsListAndJumper)
{
    TComboBox* list = form->PowerSelCombo;
    TThreeJumper* jumper = form->PowerSelJumper;
    Open("PowerSelHighlight");
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->ComboText(), QStringLiteral("+12V From PC/104 Bus (Local)"));
    EXPECT_EQ(jumper->JumperState(), jsRight);

    list->PickItem(1);
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    jumper->Click();
    EXPECT_EQ(jumper->JumperState(), jsRight);
    EXPECT_EQ(list->ItemIndex(), 0);
    jumper->Click();
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    EXPECT_EQ(list->ComboText(), QStringLiteral("+12V From P4 (External)"));

    Reenter("PowerSelPanel");
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    list->PickItem(0);
    EXPECT_EQ(jumper->JumperState(), jsRight);
}

// The shunt the picture shows sits beside the label of the chosen source.
TEST_F(CardSettingsTest, PowerShuntIsDrawnBesideTheChosenSource)
{
    Open("PowerSelHighlight");
    TThreeJumper* jumper = form->PowerSelJumper;
    auto shuntRow = [&] {
        jumper->grab();
        const TBitmap& b = jumper->OutputBitmap();
        long sum = 0, count = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) == jumper->JumperColor()) {
                    sum += y;
                    ++count;
                }
        EXPECT_GT(count, 0);
        return jumper->Top() + static_cast<double>(sum) / std::max(1L, count);
    };
    auto middle = [](const TLabel* l) { return l->Top() + l->Height() / 2.0; };
    auto* lcl = F<TLabel>("Label13");
    auto* ext = F<TLabel>("Label14");
    ASSERT_EQ(lcl->Caption(), QStringLiteral("LCL"));
    ASSERT_EQ(ext->Caption(), QStringLiteral("EXT"));

    double row = shuntRow();
    EXPECT_LT(std::abs(row - middle(lcl)), std::abs(row - middle(ext))) << row;
    form->PowerSelCombo->PickItem(1);
    row = shuntRow();
    EXPECT_LT(std::abs(row - middle(ext)), std::abs(row - middle(lcl))) << row;
}

}  // namespace

// A panel shows the desktop's button face, as its palette gives it, around
// its controls.
TEST_F(CardSettingsTest, APanelShowsTheDesktopsButtonFace)
{
    Open("BaseHighlight");
    const QImage shown = F<TRadioPanel>("BasePanel")->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QGuiApplication::palette().color(QPalette::Button));
}
