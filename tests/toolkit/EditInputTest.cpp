// The ways text reaches an edit besides a plain key press: chords that no
// shortcut takes, what an input method commits and composes, and what a
// screen reader or another assistive technology writes. Each meets the key
// hook as a typed character does, but for a reader's replacement of the
// text, which is a paste; shortcuts and menu access keys come first and
// never reach it.
#include "Edit.h"
#include "Form.h"
#include "MainMenu.h"
#include "Memo.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <climits>

namespace {

// A form with a "&File" menu and an edit whose hook notes every character it
// is asked about, turns 'x' into 'y' and refuses 'z'.
class EditInputTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, 300, 200);
        auto* menu = new TMainMenu(form.get());
        file = new TMenuItem(form.get());
        file->SetCaption(QStringLiteral("&File"));
        menu->Items()->Add(file);
        auto* entry = new TMenuItem(form.get());
        entry->SetCaption(QStringLiteral("E&xit"));
        file->Add(entry);
        form->SetMenu(menu);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->OnKeyPress = [this](TObject*, char& key) {
            asked += QLatin1Char(key);
            if (key == 'x')
                key = 'y';
            else if (key == 'z')
                key = 0;
        };
        line = edit->findChild<QLineEdit*>();
    }
    void TearDown() override
    {
        form.reset();
        SeamTest::TearDown();
    }

    // Shows the form, makes it the active window and gives the edit the
    // keyboard, as a user's click would: shortcuts need an active window.
    void Activate()
    {
        form->ShowWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == form.get(); }));
        edit->SetFocus();
        ASSERT_TRUE(WaitUntil([this] { return line->hasFocus(); }));
    }

    void Chord(Qt::Key key, const QString& text, Qt::KeyboardModifiers mods)
    {
        QTest::sendKeyEvent(QTest::Click, line, key, text, mods);
    }

    static void Send(QWidget* to, QInputMethodEvent&& e) { QCoreApplication::sendEvent(to, &e); }
    void Commit(const QString& text, int replaceFrom = 0, int replaceLength = 0)
    {
        QInputMethodEvent e;
        e.setCommitString(text, replaceFrom, replaceLength);
        Send(line, std::move(e));
    }

    std::unique_ptr<TForm> form;
    TMenuItem* file = nullptr;
    TEdit* edit = nullptr;
    QLineEdit* line = nullptr;
    QString asked;  // every character the hook was asked about, in order
};

// Alt+F opens the form's File menu and types nothing; Alt, Meta and AltGr
// chords that nothing takes go to the hook like plain keys.
TEST_F(EditInputTest, ShortcutsComeFirstAndOtherChordsMeetTheHook)
{
    Activate();
    QMenu* fileMenu = form->findChild<QMenuBar*>()->actions().front()->menu();
    ASSERT_NE(fileMenu, nullptr);
    Chord(Qt::Key_F, QStringLiteral("f"), Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return fileMenu->isVisible(); })) << "Alt+F opens File";
    EXPECT_EQ(asked, QString());
    fileMenu->close();

    Chord(Qt::Key_G, QStringLiteral("g"), Qt::AltModifier);
    Chord(Qt::Key_X, QStringLiteral("x"), Qt::AltModifier);
    Chord(Qt::Key_Z, QStringLiteral("z"), Qt::MetaModifier);
    Chord(Qt::Key_At, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);  // AltGr on some keyboards
    Chord(Qt::Key_7, QStringLiteral("7"), Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(asked, QStringLiteral("gxz@7"));
    EXPECT_EQ(edit->Text(), QStringLiteral("gy@7"));
    // Control chords are the line edit's: select all and cut, no character.
    Chord(Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    Chord(Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), QString());
    EXPECT_EQ(asked, QStringLiteral("gxz@7"));
}

// A commit is typed through the hook, each character once; the pre-edit is
// judged at each change but never enters the text; a replacement the input
// method asks for still applies.
TEST_F(EditInputTest, InputMethodTextMeetsTheHook)
{
    Commit(QStringLiteral("axzb"));
    EXPECT_EQ(asked, QStringLiteral("axzb"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayb"));

    asked.clear();
    Send(line, QInputMethodEvent(QStringLiteral("xz"), {{QInputMethodEvent::Cursor, 2, 1}}));
    Send(line, QInputMethodEvent(QStringLiteral("xzx"), {{QInputMethodEvent::Cursor, 3, 1}}));
    EXPECT_EQ(asked, QStringLiteral("xzxzx"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayb"));
    // Positions beyond the pre-edit, and a character beyond the first plane
    // (no byte of the code page: the hook is not asked), harm nothing.
    Send(line, QInputMethodEvent(QStringLiteral("x\U0001F600x"), {{QInputMethodEvent::Cursor, 1000, 1},
                                                                  {QInputMethodEvent::TextFormat, -5, INT_MAX, {}}}));
    EXPECT_EQ(asked, QStringLiteral("xzxzxxx"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayb"));

    asked.clear();
    Commit(QStringLiteral("x"), -1, 1);  // the pre-edit ends; 'x' replaces 'b'
    EXPECT_EQ(asked, QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayy"));

    // Without a hook the input method's text goes in as it came.
    edit->OnKeyPress = nullptr;
    Commit(QStringLiteral("z\u00e9"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayyz\u00e9"));
}

// A reader's insertion (an on-screen keyboard, dictation) is typed through
// the hook, character by character, at the offset it names, whatever the
// selection; its replacement of a stretch, the whole text included (AT-SPI's
// SetTextContents), goes in as a paste does, unfiltered, as one change.
// Read-only text takes neither, nor does a read-only text area.
TEST_F(EditInputTest, ReadersTypeThroughTheHookAndReplaceAsAPasteDoes)
{
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText(QStringLiteral("ab"));
    line->setSelection(0, 2);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QAccessibleEditableTextInterface* writer = iface->editableTextInterface();
    ASSERT_NE(writer, nullptr);
    changes = 0;

    writer->insertText(1, QStringLiteral("xz\bq"));
    EXPECT_EQ(asked, QStringLiteral("xz\bq"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayqb")) << "refused: z; a backspace removes nothing";
    EXPECT_EQ(changes, 2) << "one change per character let in, as typed";
    EXPECT_EQ(line->cursorPosition(), 3);
    writer->insertText(99, QStringLiteral("x"));
    writer->insertText(-5, QStringLiteral("\U0001F600"));  // no byte of the code page: never asked, refused
    EXPECT_EQ(edit->Text(), QStringLiteral("ayqby"));
    EXPECT_EQ(asked, QStringLiteral("xz\bqx"));

    asked.clear();
    changes = 0;
    writer->replaceText(1, 3, QStringLiteral("x z"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ax zby"));
    writer->replaceText(0, iface->textInterface()->characterCount(), QStringLiteral("zz-"));
    EXPECT_EQ(edit->Text(), QStringLiteral("zz-"));
    writer->deleteText(2, 99);
    EXPECT_EQ(edit->Text(), QStringLiteral("zz"));
    EXPECT_EQ(asked, QString()) << "a replacement is never filtered";
    EXPECT_EQ(changes, 3) << "each replacement is one change";
    line->undo();
    EXPECT_EQ(edit->Text(), QStringLiteral("zz-"));

    edit->SetReadOnly(true);
    writer->insertText(0, QStringLiteral("a"));
    writer->replaceText(0, 3, QStringLiteral("b"));
    EXPECT_EQ(edit->Text(), QStringLiteral("zz-"));
    EXPECT_EQ(asked, QString());

    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetMemoText(QStringLiteral("help"));
    memo->SetReadOnly(true);
    QAccessibleEditableTextInterface* memoWriter = QAccessible::queryAccessibleInterface(memo)->editableTextInterface();
    ASSERT_NE(memoWriter, nullptr);
    memoWriter->insertText(0, QStringLiteral("no "));
    memoWriter->replaceText(0, 4, QStringLiteral("none"));
    EXPECT_EQ(memo->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("help"));
}

}  // namespace
