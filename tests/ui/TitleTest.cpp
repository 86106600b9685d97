/*
 * Taps the title scene's OK button and checks that this raises a single request, for the menu at
 * level 0, and that none was waiting beforehand.
 */
#include "ScreenFixture.h"

#include "ui/TitleInstaller.h"

#include <gtest/gtest.h>

using namespace Gameplay;

TEST(TitleScreen, OkOpensTheMenu) {
    ScreensTest::ScreenFixture screen;
    screen.OpenScene("Title");
    screen.Frame();
    screen.Shoot("title");
    EXPECT_TRUE(screen.Scenes().requests.empty());
    screen.Tap(*screen.Find<Title::TitleInstaller>()._ok);
    ASSERT_EQ(screen.Scenes().requests.size(), 1u);
    EXPECT_EQ(screen.Scenes().requests[0].scene, Common::Level::Menu);
    EXPECT_EQ(screen.Scenes().requests[0].level, 0);
}
