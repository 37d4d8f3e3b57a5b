// A display that cannot be reached: one line that names it and exit code 1,
// where Qt would abort with the advice to reinstall the program.
#include "DisplayGuard.h"

#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

TEST(DisplayGuardTest, TheLineNamesTheDisplayOfThePlatformAskedFor)
{
    struct Case {
        const char *program, *platform, *display, *wayland, *line;
    };
    const Case cases[] = {
        {"/usr/bin/vx4800-settings", "xcb", ":7", "",
         "vx4800-settings: cannot connect to the X display \":7\"; "
         "is its X server running?\n"},
        {"vx", "", "remote:10.0", "",
         "vx: cannot connect to the X display \"remote:10.0\"; is its X server running?\n"},
        {"./vx", "wayland", ":7", "wayland-1",
         "vx: cannot connect to the Wayland display \"wayland-1\"; "
         "is its compositor running?\n"},
        {"vx", "wayland-egl", "", "",
         "vx: cannot connect to the Wayland display \"wayland-0\"; "
         "is its compositor running?\n"},
        {"", "xcb", ":1", "", "this program: cannot connect to the X display \":1\"; is its X server running?\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnreachableDisplayLine(c.program, c.platform, c.display, c.wayland), QByteArray(c.line))
            << c.program << " " << c.platform;
}

// What the platform says when it cannot connect, then its fatal end: only the
// line, and exit code 1. Another fatal end says what Qt said, with code 1 too.
TEST(DisplayGuardDeathTest, AFatalEndWhileConnectingExitsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":97");
    EXPECT_EXIT(
        {
            HoldQtMessages("/opt/vx/vx4800-settings");
            qWarning("could not connect to display :97");
            qFatal("This application failed to start because no Qt platform plugin could be initialized.");
        },
        ::testing::ExitedWithCode(1),
        "vx4800-settings: cannot connect to the X display \":97\"; is its X server "
        "running\\?\n");
    EXPECT_EXIT(
        {
            HoldQtMessages("vx");
            qFatal("something else went wrong");
        },
        ::testing::ExitedWithCode(1), "something else went wrong");
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", platform}, std::pair{"DISPLAY", display}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
}

// Messages of a connection that succeeds go on as they came, once released.
TEST(DisplayGuardTest, HeldMessagesGoOnWhenReleased)
{
    static QStringList seen;
    seen.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { seen << text; });
    HoldQtMessages("vx");
    qWarning("first");
    qInfo("second");
    EXPECT_TRUE(seen.isEmpty());
    ReleaseQtMessages();
    EXPECT_EQ(seen, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    qWarning("third");
    EXPECT_EQ(seen.size(), 3);
    qInstallMessageHandler(before);
}
