#include "PlatformChoice.h"

#include <gtest/gtest.h>

struct PlatformCase {
    const char* user;
    const char* wayland;
    const char* x11;
    const char* chosen;
};

// A Wayland desktop with XWayland gives both displays: X11 wins, since only
// there can the program place its popups and read the pointer. The user's
// own choice always stands.
TEST(PlatformChoiceTest, PrefersAnXDisplayUnlessTheUserChose)
{
    const PlatformCase cases[] = {
        {"", "wayland-0", ":0", "xcb"},     {"", "", ":0", "xcb"},
        {"", "wayland-0", "", "wayland"},   {"", "", "", ""},
        {"wayland", "wayland-0", ":0", ""}, {"offscreen", "", "", ""},
        {"xcb", "wayland-0", "", ""},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "|" + c.wayland + "|" + c.x11);
        EXPECT_EQ(ChoosePlatform(c.user, c.wayland, c.x11), QByteArray(c.chosen));
    }
}

TEST(PlatformChoiceTest, RecognisesWaylandPlatformNames)
{
    EXPECT_TRUE(IsWaylandPlatform(QStringLiteral("wayland")));
    EXPECT_TRUE(IsWaylandPlatform(QStringLiteral("wayland-egl")));
    EXPECT_FALSE(IsWaylandPlatform(QStringLiteral("xcb")));
    EXPECT_FALSE(IsWaylandPlatform(QStringLiteral("offscreen")));
}
