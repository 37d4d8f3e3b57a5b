// The program under faults: no timer granted, handlers that throw, a corrupt
// photograph, a damaged layout and a missing driver library. Each is
// reported once through the standard error report (or as a clear layout
// error), and the program goes on working.
#include "Application.h"
#include "BoardImage.h"
#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "HelpForm.h"
#include "LLHWLINK.h"
#include "LayoutReader.h"
#include "MainMenu.h"
#include "SetupSupporter.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "TickWindow.h"
#include "template.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string>

namespace {

// Runs the event loop for a while, letting it wait and so run dry: the
// application's idle handler runs only then.
void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// True when something posted to the loop after a fault still runs.
bool LoopStillRuns()
{
    bool ran = false;
    QTimer::singleShot(0, Application, [&ran] { ran = true; });
    for (int i = 0; i < 20 && !ran; ++i)
        RunLoop(5);
    return ran;
}

// ---------------------------------------------------------------------------
// No timer granted

class NoTimerTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        Seam().screen = {1280, 1024};
        realStartTimer = Seams::StartTimer;
        Seams::StartTimer = [this](QObject*, int) {
            ++asked;
            return 0;
        };
    }
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        Application->SetMainForm(nullptr);
        form.reset();
        Seams::StartTimer = realStartTimer;
        SeamTest::TearDown();
    }
    std::function<int(QObject*, int)> realStartTimer;
    int asked = 0;
    std::unique_ptr<TMainForm> form;
};

TEST_F(NoTimerTest, TheBuildReportsItAndTheHelpMenuStillShowsTheHelp)
{
    form = std::make_unique<TMainForm>(nullptr);
    Application->SetMainForm(form.get());
    form->ShowWindow();
    for (int i = 0; i < 100 && !form->SetSup->HeaderLabel(); ++i)
        RunLoop(10);
    ASSERT_NE(form->SetSup->HeaderLabel(), nullptr) << "the support component was never built";
    EXPECT_GE(asked, 1);
    EXPECT_EQ(Seam().errors, QStringList{QStringLiteral("Not enough timers available")});
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle)) << "the build must not run again";

    // The help window does not come up by itself, however long we wait...
    THelpForm* help = form->SetSup->HelpForm();
    ASSERT_NE(help, nullptr);
    RunLoop(300);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(Seam().errors.size(), 1);

    // ...but the Help menu shows it, and the rest of the program works.
    auto* howTo = dynamic_cast<TMenuItem*>(form->FindComponent(QStringLiteral("Howtousethisprogram1")));
    ASSERT_NE(howTo, nullptr);
    ActionOf(howTo)->trigger();
    EXPECT_TRUE(help->isVisible());
    auto* exit = dynamic_cast<TMenuItem*>(form->FindComponent(QStringLiteral("Exit2")));
    ASSERT_NE(exit, nullptr);
    ActionOf(exit)->trigger();
    EXPECT_TRUE(WaitUntil([&] { return !form->isVisible(); }));
    EXPECT_EQ(Seam().errors.size(), 1) << Seam().errors.join(QLatin1Char('\n')).toStdString();
}

// On a small screen (a 1366x768 panel at scale 2 leaves 683x384) the
// photograph covers the whole client area and Qt never paints the area
// itself; the window still counts as painted and the help still comes up.
class SmallWindowTest : public SeamTest {};

TEST_F(SmallWindowTest, ThePhotographCoveringTheWindowCountsAsItsPaint)
{
    Seam().screen = {1280, 1024};
    auto form = std::make_unique<TMainForm>(nullptr);
    Application->SetMainForm(form.get());
    form->SetWindowState(wsNormal);
    form->SetBounds(0, 0, 300, 280);
    form->ShowWindow();
    for (int i = 0; i < 100 && !form->SetSup->HeaderLabel(); ++i)
        RunLoop(10);
    EXPECT_TRUE(form->PaintedOnce());
    EXPECT_NE(form->SetSup->HeaderLabel(), nullptr) << "the support component was never built";
    Application->OnIdle = nullptr;
    Application->SetMainForm(nullptr);
}

// ---------------------------------------------------------------------------
// Handlers that throw

// A control whose painting fails.
class TFailingPaint : public TControl {
public:
    using TControl::TControl;
    std::function<void()> onPaint;

protected:
    void Paint() override
    {
        if (onPaint)
            onPaint();
    }
};

// A control whose answers to the dialog-key search fail.
class TFailingKeys : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::function<void()> onAsked;
    bool WantsDialogKey(int) const override
    {
        if (onAsked)
            onAsked();
        return false;
    }
};

// A window with one of everything that runs a handler.
class TFaultForm : public TForm {
public:
    TFaultForm() : TForm(nullptr)
    {
        SetName(QStringLiteral("FaultForm"));
        SetBounds(50, 50, 320, 240);
        button = new TButton(this);
        button->SetParent(this);
        button->SetBounds(8, 8, 90, 25);
        button->SetCaption(QStringLiteral("Go"));
        edit = new TEdit(this);
        edit->SetParent(this);
        edit->SetBounds(8, 40, 120, 21);
        painter = new TFailingPaint(this);
        painter->SetParent(this);
        painter->SetBounds(8, 70, 50, 50);
        keys = new TFailingKeys(this);
        keys->SetParent(this);
        keys->SetBounds(70, 70, 20, 20);
        auto* menu = new TMainMenu(this);
        auto* file = new TMenuItem(this);
        file->SetCaption(QStringLiteral("&File"));
        menu->Items()->Add(file);
        item = new TMenuItem(this);
        item->SetCaption(QStringLiteral("&Do it"));
        file->Add(item);
        SetMenu(menu);
        ticks = new TTickWindow(this);
    }
    TButton* button;
    TEdit* edit;
    TFailingPaint* painter;
    TFailingKeys* keys;
    TMenuItem* item;
    TTickWindow* ticks;
};

struct HandlerCase {
    const char* name;
    // Installs the failing handler, which calls raise().
    std::function<void(TFaultForm&, const std::function<void()>& raise)> install;
    // Does what makes the handler run, as the user or the system would.
    std::function<void(TFaultForm&)> fire;
    // Puts things back so nothing keeps failing after the case.
    std::function<void(TFaultForm&)> remove = [](TFaultForm&) {};
};

class HandlerFaultTest : public SeamTest, public ::testing::WithParamInterface<HandlerCase> {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        form = std::make_unique<TFaultForm>();
        Application->SetMainForm(form.get());
        form->ShowWindow();
        for (int i = 0; i < 50 && !form->PaintedOnce(); ++i)
            RunLoop(10);
    }
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        Application->SetMainForm(nullptr);
        form.reset();
        SeamTest::TearDown();
    }
    std::unique_ptr<TFaultForm> form;
};

void Click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &key);
}

TEST_P(HandlerFaultTest, EachFailureIsReportedOnceAndTheLoopGoesOn)
{
    const HandlerCase& c = GetParam();
    ASSERT_TRUE(form->PaintedOnce());
    const QString message = QStringLiteral("%1 failed").arg(QString::fromLatin1(c.name));
    int raised = 0;
    c.install(*form, [&] {
        ++raised;
        throw Exception(message);
    });

    // Twice: a handler that failed once runs again the next time.
    for (int round = 1; round <= 2; ++round) {
        const int before = raised;
        c.fire(*form);
        EXPECT_GT(raised, before) << "round " << round << ": the handler never ran";
        EXPECT_EQ(Seam().errors.size(), raised) << Seam().errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(LoopStillRuns()) << "round " << round;
    }
    c.remove(*form);
    for (const QString& e : Seam().errors)
        EXPECT_EQ(e, message);
    const int total = raised;
    RunLoop(30);
    EXPECT_EQ(raised, total) << "the handler went on running after the case";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerFaultTest,
    ::testing::Values(
        HandlerCase{"ButtonClick",
                    [](TFaultForm& f, const std::function<void()>& raise) {
                        f.button->OnClick = [raise](TObject*) { raise(); };
                    },
                    [](TFaultForm& f) { Click(f.button->findChild<QPushButton*>()); }},
        HandlerCase{"EditChange",
                    [](TFaultForm& f, const std::function<void()>& raise) {
                        f.edit->OnChange = [raise](TObject*) { raise(); };
                    },
                    [](TFaultForm& f) { Type(f.edit->findChild<QLineEdit*>(), QStringLiteral("3")); }},
        HandlerCase{"EditKeyPress",
                    [](TFaultForm& f, const std::function<void()>& raise) {
                        f.edit->OnKeyPress = [raise](TObject*, char&) { raise(); };
                        f.edit->OnChange = [](TObject*) {
                            ADD_FAILURE() << "a failed key press still changed the text";
                        };
                    },
                    [](TFaultForm& f) { Type(f.edit->findChild<QLineEdit*>(), QStringLiteral("3")); }},
        HandlerCase{
            "MenuItemClick",
            [](TFaultForm& f, const std::function<void()>& raise) { f.item->OnClick = [raise](TObject*) { raise(); }; },
            [](TFaultForm& f) { ActionOf(f.item)->trigger(); }},
        HandlerCase{
            "TimerTick",
            [](TFaultForm& f, const std::function<void()>& raise) { f.ticks->OnTimer = [raise](int) { raise(); }; },
            [](TFaultForm& f) {
                // Left running: every tick fails, and each is reported.
                ASSERT_TRUE(f.ticks->SetTimer(1, 10));
                RunLoop(60);
            },
            [](TFaultForm& f) { f.ticks->KillTimer(1); }},
        HandlerCase{"Paint", [](TFaultForm& f, const std::function<void()>& raise) { f.painter->onPaint = raise; },
                    [](TFaultForm& f) { f.painter->repaint(); }, [](TFaultForm& f) { f.painter->onPaint = nullptr; }},
        HandlerCase{"DialogKeySearch",
                    [](TFaultForm& f, const std::function<void()>& raise) { f.keys->onAsked = raise; },
                    [](TFaultForm& f) {
                        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QCoreApplication::sendEvent(&f, &key);
                    },
                    [](TFaultForm& f) { f.keys->onAsked = nullptr; }},
        HandlerCase{"Idle",
                    [](TFaultForm&, const std::function<void()>& raise) {
                        Application->OnIdle = [raise](TObject*, bool&) { raise(); };
                    },
                    [](TFaultForm&) { RunLoop(30); }, [](TFaultForm&) { Application->OnIdle = nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A screen reader asking a control whose answer fails. The reader's calls
// come from the platform's bridge, not through the event loop's last resort.

class TFailingAccess : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::function<void()> onAsked;
    TAccessRole AccessRole() const override
    {
        Asked();
        return TAccessRole::CheckBox;
    }
    String AccessDescription() const override
    {
        Asked();
        return QStringLiteral("closed");
    }
    bool AccessChecked() const override
    {
        Asked();
        return true;
    }

private:
    void Asked() const
    {
        if (onAsked)
            onAsked();
    }
};

class AccessFaultTest : public SeamTest {};

TEST_F(AccessFaultTest, EachFailedAnswerIsReportedAndTheReaderGetsAnEmptyOne)
{
    TForm form(nullptr);
    auto* c = new TFailingAccess(&form);
    c->SetParent(&form);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
    ASSERT_NE(iface, nullptr);
    const struct {
        const char* name;
        std::function<void()> ask;
    } cases[] = {
        {"role", [&] { EXPECT_NE(iface->role(), QAccessible::CheckBox); }},
        {"state", [&] { EXPECT_FALSE(iface->state().checked); }},
        {"name", [&] { EXPECT_EQ(iface->text(QAccessible::Name), QString()); }},
        {"description", [&] { EXPECT_EQ(iface->text(QAccessible::Description), QString()); }},
        {"actions", [&] { EXPECT_EQ(iface->actionInterface()->actionNames(), QStringList()); }},
        {"press", [&] { iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }},
    };
    const QString message = QStringLiteral("no answer");
    c->onAsked = [&] { throw Exception(message); };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Seam().errors.clear();
        k.ask();
        ASSERT_FALSE(Seam().errors.isEmpty()) << "the failure was not reported";
        for (const QString& e : Seam().errors)
            EXPECT_EQ(e, message);
    }
    // Answering again, the control is read as it is.
    c->onAsked = nullptr;
    Seam().errors.clear();
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_TRUE(iface->state().checked);
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("closed"));
    EXPECT_TRUE(Seam().errors.isEmpty());
}

// ---------------------------------------------------------------------------
// A corrupt photograph and a damaged layout

// A form that offers the handlers the layouts below name.
class TLayoutForm : public TForm {
public:
    TLayoutForm() : TForm(nullptr)
    {
        SetName(QStringLiteral("MainForm"));  // as the program names the window it reads into
        Handlers().Notify[QStringLiteral("Clicked")] = [](TObject*) {};
        Handlers().KeyPress[QStringLiteral("KeyPressed")] = [](TObject*, char&) {};
    }
};

// The error reading json gives, or "(no error)". The form, however far the
// reader got, is freed before this returns.
std::string LayoutError(const QByteArray& json)
{
    TLayoutForm form;
    try {
        TLayoutReader(&form, form.Handlers()).Read(json);
    } catch (const ELayoutError& e) {
        return e.what();
    }
    return "(no error)";
}

QByteArray BoardPhotograph()
{
    QFile f(QStringLiteral(":/assets/board.jpg"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TEST(LayoutFaultTest, ACorruptPhotographNamesTheComponentThePropertyAndTheDecoderError)
{
    const QByteArray good = BoardPhotograph();
    ASSERT_GT(good.size(), 1000);
    QByteArray garbled = good;
    // The frame header's height and width zeroed: the decoder refuses it.
    const qsizetype sof = garbled.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    garbled[sof + 5] = garbled[sof + 6] = garbled[sof + 7] = garbled[sof + 8] = 0;

    const struct {
        const char* name;
        QByteArray data;
        const char* says;  // what the decoder's part of the message starts with
    } cases[] = {
        {"empty", QByteArray(), "JPEG error: the data is empty"},
        {"not a JPEG", QByteArray("GIF89a and then some more bytes"), "JPEG error: Not a JPEG file"},
        {"cut after its header", good.left(good.size() / 2), "JPEG error: the data is truncated or corrupt"},
        {"no size", garbled, "JPEG error: "},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.data);
        f.close();
        const QJsonObject board{{"class", "TBoardImage"}, {"name", "Board"}, {"Picture", path}};
        const QJsonObject top{{"class", "TForm"}, {"name", "F"}, {"children", QJsonArray{board}}};
        const std::string error = LayoutError(QJsonDocument(top).toJson());
        EXPECT_TRUE(error.starts_with(std::string("Layout error in Board, property Picture: ") + c.says))
            << c.name << "\n -> " << error;
    }
}

// The main window's layout, read into a plain form: every handler it names
// is one the form offers.
QJsonObject MainLayout()
{
    QJsonObject top = QJsonDocument::fromJson(MainFormLayout()).object();
    std::function<QJsonObject(QJsonObject)> plain = [&](QJsonObject node) {
        for (const QString& key : node.keys())
            if (key.startsWith(QLatin1String("On")))
                node[key] = key == QLatin1String("OnKeyPress") ? "KeyPressed" : "Clicked";
        QJsonArray children;
        for (const QJsonValue& c : node.value(QStringLiteral("children")).toArray())
            children.append(plain(c.toObject()));
        if (!children.isEmpty())
            node[QStringLiteral("children")] = children;
        return node;
    };
    top = plain(top);
    top[QStringLiteral("class")] = QStringLiteral("TForm");
    return top;
}

// Applies fn to the first node named name, anywhere in the tree.
bool EditNode(QJsonObject& node, const QString& name, const std::function<void(QJsonObject&)>& fn)
{
    if (node.value(QStringLiteral("name")).toString() == name) {
        fn(node);
        return true;
    }
    QJsonArray children = node.value(QStringLiteral("children")).toArray();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QJsonObject child = children[i].toObject();
        if (EditNode(child, name, fn)) {
            children[i] = child;
            node[QStringLiteral("children")] = children;
            return true;
        }
    }
    return false;
}

QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

TEST(LayoutFaultTest, TheMainLayoutAsStoredReads)
{
    // The base of the damaged layouts below must itself be sound.
    EXPECT_EQ(LayoutError(Json(MainLayout())), "(no error)");
}

TEST(LayoutFaultTest, ADamagedMainLayoutIsAClearLayoutError)
{
    const QJsonObject main = MainLayout();
    const QByteArray whole = Json(main);

    // Cut anywhere, the document is malformed; the reader says where.
    for (int eighth = 0; eighth < 8; ++eighth) {
        const qsizetype at = whole.size() * eighth / 8 + 1;
        const std::string error = LayoutError(whole.left(at));
        EXPECT_TRUE(error.starts_with("Layout error: ")) << at << " -> " << error;
        EXPECT_NE(error.find("at offset"), std::string::npos) << error;
    }

    // The menu taken out: the window, the first to refer to it, is named.
    QJsonObject noMenu = main;
    QJsonArray children = noMenu.value(QStringLiteral("children")).toArray();
    for (qsizetype i = 0; i < children.size(); ++i)
        if (children[i].toObject().value(QStringLiteral("class")) == QStringLiteral("TMainMenu"))
            children.removeAt(i--);
    noMenu[QStringLiteral("children")] = children;
    EXPECT_EQ(LayoutError(Json(noMenu)), "Layout error in MainForm, property Menu: no component named MainMenu1");

    // A circle of a class nobody registered, deep in the tree.
    QJsonObject unknown = main;
    ASSERT_TRUE(EditNode(unknown, QStringLiteral("IRQBoardHighlight"),
                         [](QJsonObject& n) { n[QStringLiteral("class")] = "TBoardCircle"; }));
    EXPECT_EQ(LayoutError(Json(unknown)), "Layout error in IRQBoardHighlight: unknown class TBoardCircle");
}

// ---------------------------------------------------------------------------
// The driver library missing

// The stand-in library the build puts beside this executable, if any.
QString StandInLibrary()
{
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/fake-hwlink-complete/") + LLHWLINK::kLibraryName;
    return QFile::exists(path) ? path : QString();
}

TEST(DriverFaultTest, WithoutTheLibraryNothingLoadsAndALaterCallTriesAgain)
{
    if (qEnvironmentVariableIsSet("FAKE_HWLINK"))
        GTEST_SKIP() << "this process was started with a driver library within reach";
    TestAccess::ForgetDriverLibrary();
    for (int attempt = 0; attempt < 2; ++attempt) {
        LLHWLINK::LoadDriverLibrary();
        EXPECT_FALSE(LLHWLINK::DriverLoaded);
        EXPECT_EQ(LLHWLINK::GetNumCards, nullptr);
    }

    // Once the library is in the process (the loader finds a loaded library
    // by its name), the next call loads it: a failed load is not remembered.
    const QString path = StandInLibrary();
    if (path.isEmpty())
        GTEST_SKIP() << "the stand-in library was not built";
    void* mine = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mine, nullptr) << dlerror();
    LLHWLINK::LoadDriverLibrary();
    EXPECT_TRUE(LLHWLINK::DriverLoaded);
    EXPECT_NE(LLHWLINK::GetNumCards, nullptr);

    // Leave the process as it was: no library loaded and nothing resolved.
    TestAccess::ForgetDriverLibrary();
    void* again = dlopen(LLHWLINK::kLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_EQ(again, mine);
    dlclose(again);  // the RTLD_NOLOAD reference
    dlclose(mine);  // the loader's own reference
    dlclose(mine);  // ours
    EXPECT_EQ(dlopen(LLHWLINK::kLibraryName, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
