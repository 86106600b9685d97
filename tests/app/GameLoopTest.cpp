/*
 * Runs the game loop and checks its timing, scene loading, drawing and exit codes. Some tests step
 * a Game frame by frame and read the global clock or a load's progress; others go through
 * Game::Main and compare its exit code and error text. The time scale and environment variables
 * are shared by the whole program, so a test that changes them puts them back.
 */
#include "app/Backend.h"
#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The frame count is the run's limit. The data folder is the same for the tests here that do not
// replace it, so saved state can pass from one to the next.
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
    // A picture from an earlier run would make the checks below pass even if this one wrote
    // nothing.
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
    // Switched off before the first frame, or the load could finish at once. The scene then waits
    // at 0.9 without being opened, and takes one frame to open once allowed.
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
    // The failure is reported through the operation, which still ends, so a caller waiting for
    // IsDone is not stuck.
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
    // Exact equality is meant: at a scale of 0 a frame adds nothing to the clock, while unscaled
    // time goes on.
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

// Failures the player must hear about: a message naming the cause and a failing exit code.
TEST(GameLoop, FailuresOfTheRunAreLoudAndExitNonZero) {
    auto tmp = std::filesystem::temp_directory_path();
    auto file = tmp / "roach-game-loop-a-file";
    std::ofstream(file) << "not a folder";
    auto readOnly = tmp / "roach-game-loop-read-only";
    std::filesystem::create_directories(readOnly);
    // Read and enter, but no write: the folder exists, so the check for a directory passes and
    // only creating a file in it fails.
    std::filesystem::permissions(readOnly,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool root = ::geteuid() == 0; // root writes anywhere: that case cannot be shown

    struct Case {
        const char* name;
        std::function<void(App::GameOptions&)> change;
        int code;
        std::string message;
    };
    // A data folder that cannot be used counts as a bad flag value and ends with 2; a picture that
    // cannot be written is a failure of the run itself and ends with 1.
    const std::vector<Case> cases = {
        {"data dir is a file", [&](App::GameOptions& o) { o.dataDir = file.string(); }, 2,
         "--data-dir: " + file.string() + " is not a directory"},
        {"data dir cannot be made", [](App::GameOptions& o) { o.dataDir = "/proc/nope"; }, 2,
         "--data-dir: cannot create /proc/nope: "},
        {"data dir takes no files",
         [&](App::GameOptions& o) { o.dataDir = root ? "/proc/nope" : readOnly.string(); }, 2,
         root ? std::string("cannot create")
              : "cannot write in " + readOnly.string() + ": Permission denied"},
        {"screenshot cannot be written", [](App::GameOptions& o) { o.screenshot = "/proc/nope/shot.png"; }, 1,
         "cannot write the screenshot /proc/nope/shot.png"},
    };
    for (const Case& c : cases) {
        App::GameOptions o = Headless(3);
        c.change(o);
        testing::internal::CaptureStderr();
        int code = App::Game::Main(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        // These are faults of place or permission, so the text must not blame a damaged file.
        EXPECT_EQ(err.find("damaged"), std::string::npos) << c.name << ": " << err;
    }
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(readOnly);
    std::filesystem::remove(file);
}

TEST(GameLoop, WithoutADisplayAWindowedRunSaysSoAndSuggestsHeadless) {
    // No display to find: the variables a desktop session sets are hidden for this run.
    std::vector<std::pair<std::string, std::string>> saved;
    // TestMain sets the dummy video driver unless the shell chose one; left in place, it would let
    // SDL start without a display and hide the failure.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name)) {
            // The value is copied before unsetenv, because the pointer from getenv may not outlive
            // that call.
            saved.emplace_back(name, v);
            ::unsetenv(name);
        }
    App::GameOptions o = Headless(3);
    o.headless = false;
    testing::internal::CaptureStderr();
    int code = App::Game::Main(o);
    std::string err = testing::internal::GetCapturedStderr();
    for (const auto& [name, value] : saved)
        ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_NE(code, 0);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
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
            // Drawing is skipped until the chosen frame: the count is 0 for frames 1 to 3, becomes
            // 1 at frame 4 and stays there at 5.
            EXPECT_EQ(game.FramesDrawn(), frame >= 4 ? 1u : 0u) << "frame " << frame;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shot));

    // No screenshot is asked for here, so both drawn frames come from the render flag alone.
    App::GameOptions drawn = Headless(10);
    drawn.render = true;
    App::Game benchmarked(drawn);
    benchmarked.Frame();
    benchmarked.Frame();
    EXPECT_EQ(benchmarked.FramesDrawn(), 2u) << "--render draws every frame";
}
