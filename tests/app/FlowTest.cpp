#include "FlowRun.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "level/LevelsConfig.h"

#include <fstream>

using FlowTest::FlowRun;
using Gameplay::Common::Level;

namespace {

// The shipped level list: its names and length are content, not the flow's business.
const Gameplay::Game::LevelsConfig& Shipped() {
    static const Gameplay::Game::LevelsConfig config = [] {
        auto file = Engine::Paths::ContentDir() / "levels.json";
        return Gameplay::Game::LevelsConfig::Parse(Engine::ReadTextFile(file), file.string());
    }();
    return config;
}

} // namespace

TEST(Flow, StartMenuGameThroughTheSwarm) {
    FlowRun run;
    run.Save().IsTheLevelHighest(2); // levels 1 to 3 are open
    ASSERT_EQ(run.SceneName(), "Start");
    run.Frames(2);
    run.Click(Level::Menu);
    int swarmFrame = -1, frame = 0;
    while (run.SceneName() == "Start" && frame < 300) {
        run.Frame();
        ++frame;
        if (swarmFrame < 0 && run.Swarm().IsRunning())
            swarmFrame = frame;
    }
    ASSERT_EQ(run.SceneName(), "Menu");
    ASSERT_GT(swarmFrame, 0) << "the swarm covers the change";
    // The switch waits 0.7 s (42 frames of 1/60 s, the swarm's first one included).
    EXPECT_GE(frame - swarmFrame, 41);
    EXPECT_LE(frame - swarmFrame, 43);
    EXPECT_TRUE(run.Swarm().IsRunning()) << "the swarm runs on across the switch";

    run.Frames(2);
    run.Click(Level::Game, 3);
    run.Click(Level::Game, 2); // a second tap while the first load runs is dropped
    ASSERT_GT(run.UntilScene("Game"), 0);
    EXPECT_EQ(run.Level(), 3);
    EXPECT_FALSE(run.Loader().IsLoading());
}

TEST(Flow, LevelFlagOpensTheGameSceneAtOnceWithTheNumber) {
    FlowRun run("", 2);
    EXPECT_EQ(run.SceneName(), "Game");
    EXPECT_EQ(run.Level(), 2);
    EXPECT_FALSE(run.Swarm().IsRunning());
    EXPECT_EQ(run.Container().Resolve<Gameplay::Game::LevelData>().name, Shipped().levels.at(1).name);
}

TEST(Flow, DeathReloadsTheLevelAndWinOpensTheNext) {
    FlowRun run("", 1);
    run.Frames(3);
    run.Die(Gameplay::Game::WeaponType::Saw, 7);
    EXPECT_EQ(run.Save().IncreaseDeathCount(), 2) << "the death was counted once";
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.SceneName(), "Game");
    EXPECT_EQ(run.Level(), 1);

    run.Frames(3);
    run.Win(12.5f);
    run.Next();
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.Level(), 2);
    EXPECT_FLOAT_EQ(run.Save().GetLevelTimeProgress(Shipped().levels.at(0).name, -1), 12.5f);
    EXPECT_EQ(run.Save().GetHighestCompletedLevel(), 1);
}

TEST(Flow, WinningTheLastLevelLeadsToTheTitle) {
    FlowRun run("", static_cast<int>(Shipped().levels.size()));
    run.Frames(2);
    run.Win(3);
    run.Next();
    EXPECT_GT(run.UntilScene("Title"), 0);
}

TEST(Flow, LevelOutsideTheListAtRunTimeOpensTheMenu) {
    FlowRun run("", 1);
    run.Frames(2);
    Engine::Log::Capture log;
    run.Loader().LoadScene(Level::Game, 99);
    ASSERT_GT(run.UntilScene("Menu"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "level 99 is not in the level list"));
}
