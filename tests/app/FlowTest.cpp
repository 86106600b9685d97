/*
 * Drives the whole game frame by frame through its scene changes, from the start screen to the
 * title after the last level. FlowRun supplies the clicks and signals; the tests then run frames
 * until a scene opens, up to a limit, and look at the scene, level number and save. The later
 * tests check how a run is reported and how it ends, some of them through Game::Main.
 */
#include "FlowRun.h"

#include "app/RunReport.h"
#include "social/GameSocialService.h"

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
        // Keeps only the first frame with the swarm running, from which the wait is measured; the
        // limit of 300 stops the loop if the scene never changes.
        if (swarmFrame < 0 && run.Swarm().IsRunning())
            swarmFrame = frame;
    }
    ASSERT_EQ(run.SceneName(), "Menu");
    ASSERT_GT(swarmFrame, 0) << "the swarm covers the change";
    // The switch waits 0.7 s (42 frames of 1/60 s, the swarm's first one included).
    EXPECT_GE(frame - swarmFrame, 41);
    // With both ends counted, 42 frames differ by 41: a swarm first seen at frame 5 means a switch
    // at 46. Up to two frames more are accepted.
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
    // The call adds a death itself and returns the new count, so 2 means that exactly one was
    // stored before it.
    EXPECT_EQ(run.Save().IncreaseDeathCount(), 2) << "the death was counted once";
    // The scene keeps its name across a reload, so the wait has to count opened scenes instead of
    // comparing names.
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.SceneName(), "Game");
    EXPECT_EQ(run.Level(), 1);

    run.Frames(3);
    run.Win(12.5f);
    run.Next();
    ASSERT_GT(run.UntilReload(), 0);
    EXPECT_EQ(run.Level(), 2);
    // Times are stored under the level's name; the -1 passed as fallback would show up if none had
    // been saved.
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
    run.Loader().LoadScene(Level::Game, 9999);
    ASSERT_GT(run.UntilScene("Menu"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "level 9999 is not in the level list"));
}

TEST(RunReport, TheFirstEndIsReportedAndEndsAHeadlessRunSixtyFramesLater) {
    struct Case {
        const char* name;
        std::function<void(FlowRun&)> end;
        const char* expected;
    };
    // The first end fixes outcome and time, and the run goes on for 60 frames: 10 + 60 gives 70.
    // At 1/60 s a frame, 10 frames are 0.16666667 s. A later death still raises the count to 2.
    // Weapon None counts as neither an end nor a death, so that run goes to its limit of 200
    // frames.
    const Case cases[] = {
        {"win", [](FlowRun& r) { r.Win(12.25f); },
         R"({"scene":"Game","level":2,"outcome":"win","time":12.25,"frames":70,"deaths":0})"},
        {"death, then a second one",
         [](FlowRun& r) {
             r.Die(Gameplay::Game::WeaponType::Saw, 3);
             r.Die(Gameplay::Game::WeaponType::Fork, 1);
         },
         R"({"scene":"Game","level":2,"outcome":"death","time":0.16666667,"frames":70,"deaths":2})"},
        {"a restart is no end", [](FlowRun& r) { r.Die(Gameplay::Game::WeaponType::None, -1); },
         R"({"scene":"Game","level":2,"outcome":"none","time":0.0,"frames":200,"deaths":0})"},
    };
    // The stopwatch has run 10 frames at the end; the win's own time is the signal's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::GameOptions o = FlowTest::Options("", 2, "report");
        o.frames = 200;
        FlowRun run(o);
        // Made before the end is fired, and declared after the run, so it is destroyed while the
        // game still exists.
        App::RunReport report(run.Game());
        run.Frames(10);
        c.end(run);
        while (run.Game().Frame()) {
        }
        // Which feats a first win unlocks depends on the level list; the next test covers them.
        std::string text = report.Text();
        // Cuts the text before the achievements and puts back the closing brace. If that key were
        // missing, the whole text would stay and gain a second brace, and the comparison would
        // fail.
        EXPECT_EQ(text.substr(0, text.find(",\"achievements\"")) + "}", c.expected);
    }
}

TEST(RunReport, AchievementsUnlockedDuringTheRunAreListedByName) {
    FlowRun run("", 1, "report");
    App::RunReport report(run.Game());
    run.Frames(2);
    run.Project().Resolve<Gameplay::Social::GameSocialService>().ReportSolo();
    run.Frames(3);
    EXPECT_NE(report.Text().find(R"("achievements":["AchievementSolo"])"), std::string::npos)
        << report.Text();
}

TEST(Flow, ALevelFlagOutsideTheListExitsWithTwo) {
    App::GameOptions o = FlowTest::Options("", 999, "bad-level");
    o.frames = 5;
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::Game::Main(o), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--level: level 999 is not in the level list"),
              std::string::npos);
}

TEST(Flow, ASolutionPlaysOnItsOwnLevelAndAnEarlyEndStillWritesTheScreenshot) {
    // Played as a player would from the command line: no --level, the file names it; the
    // win ends the run long before --frames, yet the picture asked for is written.
    App::GameOptions o = FlowTest::Options("", std::nullopt, "solution-shot");
    o.replay = (std::filesystem::path(ROACH_SOURCE_DIR) / "content/solutions/level-01.json").string();
    const auto dir = std::filesystem::path(o.dataDir);
    // FreshDataDir only picks the path and clears it, so the folder does not exist yet; the run
    // has to create it before either file can be written.
    o.report = (dir / "report.json").string();
    o.screenshot = (dir / "end.png").string();
    o.frames = 3000;
    ASSERT_EQ(App::Game::Main(o), 0);
    EXPECT_TRUE(std::filesystem::exists(o.screenshot));
    std::ifstream in(o.report);
    // A missing report reads as empty text, and both searches below fail on it.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("level":1)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("outcome":"win")"), std::string::npos) << text;
}
