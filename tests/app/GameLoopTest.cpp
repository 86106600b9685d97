#include "app/Backend.h"
#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

App::GameOptions Headless(long long frames) {
    App::GameOptions o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-game-loop-test").string();
    return o;
}

} // namespace

TEST(GameLoop, HeadlessRunTakesFixedFramesAndWritesTheScreenshot) {
    auto shot = std::filesystem::temp_directory_path() / "roach-game-loop-test.png";
    std::filesystem::remove(shot);
    App::GameOptions o = Headless(30);
    o.screenshot = shot.string();
    App::Game game(o);
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(game.FramesRun(), 30u);
    EXPECT_NEAR(Engine::Time::GameTime(), 0.5, 1e-4) << "30 frames of 1/60 s";
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST(GameLoop, SceneLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    App::Game game(Headless(1000));
    auto& scenes = game.Scenes();
    Engine::Scene* project = scenes.ActiveScenes().front();
    int menu = scenes.IndexOf("Menu");
    ASSERT_GE(menu, 0);
    auto op = scenes.LoadSceneAsync(menu);
    op->AllowActivation(false);
    for (int i = 0; i < 5; ++i)
        game.Frame();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.CurrentScene()->Name(), "Start");
    op->AllowActivation(true);
    game.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.CurrentScene()->Name(), "Menu");
    EXPECT_EQ(scenes.CurrentSceneIndex(), menu);
    EXPECT_EQ(scenes.ActiveScenes().front(), project) << "the project scope survives scene loads";
}

TEST(GameLoop, LoadingAnUnknownIndexFailsAndKeepsTheScene) {
    App::Game game(Headless(10));
    auto op = game.Scenes().LoadSceneAsync(99);
    game.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Error().empty());
    EXPECT_EQ(game.Scenes().CurrentScene()->Name(), "Start");
}

TEST(GameLoop, PauseFreezesScaledTimeButNotFrames) {
    App::Game game(Headless(100));
    game.Frame();
    double before = Engine::Time::GameTime();
    Engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i)
        game.Frame();
    EXPECT_EQ(Engine::Time::GameTime(), before);
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_GT(Engine::Time::UnscaledDeltaTime(), 0.0f);
    Engine::Time::SetTimeScale(1);
}

TEST(GameLoop, AnUnknownSceneIsABadFlagValue) {
    App::GameOptions o = Headless(5);
    o.scene = "NoSuchScene";
    testing::internal::CaptureStderr();
    int code = App::Game::Main(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("no scene named 'NoSuchScene' (scenes: Start, Menu"), std::string::npos) << err;
}

TEST(GameLoop, HeadlessDrawsOnlyTheScreenshotFrameUnlessAskedTo) {
    auto shot = std::filesystem::temp_directory_path() / "roach-game-loop-draw.png";
    std::filesystem::remove(shot);
    App::GameOptions o = Headless(10);
    o.screenshot = shot.string();
    o.screenshotFrame = 4;
    {
        App::Game game(o);
        for (int frame = 1; frame <= 5; ++frame) {
            game.Frame();
            EXPECT_EQ(game.FramesDrawn(), frame >= 4 ? 1u : 0u) << "frame " << frame;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shot));

    App::GameOptions drawn = Headless(10);
    drawn.render = true;
    App::Game benchmarked(drawn);
    benchmarked.Frame();
    benchmarked.Frame();
    EXPECT_EQ(benchmarked.FramesDrawn(), 2u) << "--render draws every frame";
}
