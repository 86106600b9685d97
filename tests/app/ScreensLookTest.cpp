#include "FlowRun.h"

#include "app/Backend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "level/CockroachItem.h"
#include "services/TimeUtils.h"
#include "ui/GameMenu.h"
#include "ui/Tutorial.h"

#include <cstdlib>

using FlowTest::FlowRun;
using Gameplay::Common::Level;

namespace {

/// Saves what the window shows as ROACH_SCREENS_DIR/<name>.png when that is set.
void Shoot(FlowRun& run, const std::string& name) {
    const char* dir = std::getenv("ROACH_SCREENS_DIR");
    if (dir && *dir) {
        // Drawn again: the frame's own picture is gone once it was presented.
        auto scenes = run.Game().Scenes().ActiveScenes();
        run.Game().Drawing().Render(scenes);
        Engine::UiRenderer ui(run.Game().Drawing());
        ui.Draw(scenes);
        EXPECT_TRUE(run.Game().Platform().SaveScreenshot(std::string(dir) + "/" + name + ".png"));
    }
}

} // namespace

// A player's way through every screen of the real game: start, burst, menu, a level
// paused, a death, a win, the title. With ROACH_SCREENS_DIR set it leaves a screenshot
// of each on the way, for a person to look at.
TEST(ScreensLook, EveryScreenOnAPlayersWay) {
    FlowRun run;
    run.Save().SaveLevelTimeProgress("Level 1", 12.34f);
    run.Save().IsTheLevelHighest(1);
    run.Frames(10);
    Shoot(run, "real-start");
    run.Click(Level::Menu);
    run.Frames(9);
    Shoot(run, "real-start-burst");
    ASSERT_GT(run.UntilScene("Menu"), 0);
    run.Frames(150); // the swarm runs off
    Shoot(run, "real-menu");

    run.Click(Level::Game, 2);
    ASSERT_GT(run.UntilScene("Game"), 0);
    EXPECT_EQ(run.Level(), 2);
    run.Frames(5);
    Shoot(run, "real-tutorial-cockroach");
    auto* tutorial = run.Scene().FindObjectOfType<Gameplay::Game::View::Tutorial>();
    ASSERT_NE(tutorial, nullptr) << "a new player gets the tutorial";
    ASSERT_NE(tutorial->MarkedCockroach(), nullptr);
    tutorial->MarkedCockroach()->Select();
    run.Frames(115);
    Shoot(run, "real-tutorial-pad");
    run.Frames(30);
    auto* bar = run.Scene().FindObjectOfType<Gameplay::Game::View::GameMenu>();
    ASSERT_NE(bar, nullptr);
    bar->_pause->Click();
    run.Frames(3);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    Shoot(run, "real-game-paused");
    bar->_pause->Click();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);

    run.Die();
    run.Frames(30);
    Shoot(run, "real-game-death");
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.Level(), 2);
    EXPECT_NE(run.Scene().FindObjectOfType<Gameplay::Game::View::Tutorial>(), nullptr)
        << "died before pressing a pad: the tutorial comes back";

    run.Frames(10);
    run.Container().Resolve<Di::SignalBus>().Fire(
        Gameplay::Game::WinSignal(run.Level(), Gameplay::Common::TimeUtils::GetTime(21.5f), 21.5f));
    run.Frames(75);
    Shoot(run, "real-game-win");
    run.Next();
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.Level(), 3);

    run.Loader().LoadScene(Level::Title, 0);
    ASSERT_GT(run.UntilScene("Title"), 0);
    run.Frames(150);
    Shoot(run, "real-title");
}
