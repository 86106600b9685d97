/*
 * Checks how the installer chooses the level of a game scene, from the number passed by a loader
 * or from its own _levelToOpen, and what it binds, logs or throws. GameScene prepares the
 * services, the scene and the context but does not start them. Each test calls Start itself and
 * then reads the bindings, so logs and exceptions from the start can be caught.
 */
#include "LevelFlowKit.h"

#include "di/SceneContext.h"
#include "engine/Log.h"
#include "level/LevelNumber.h"
#include "scenes/GameInstaller.h"
#include "simulation/CockroachInput.h"

#include <gtest/gtest.h>

#include <optional>

using Gameplay::Game::Installers::GameInstaller;
using Gameplay::Game::Installers::LevelOutOfRangeError;

namespace {

/// A game scene with the pads' input and the installer, started under a project-like
/// container holding the kit's services and, when given, the number the scene loader passed.
struct GameScene {
    LevelFlowKit::Kit& kit;
    Di::DiContainer project;
    Engine::Scene scene{"Game"};
    // Optional so that it can be built after the scene objects exist and reset early by a test.
    // Declared after project and scene, it is also destroyed before them.
    std::optional<Di::SceneContext> context;
    GameInstaller* installer = nullptr;

    GameScene(LevelFlowKit::Kit& k, std::optional<int> passed, int levelToOpen, bool tutorialFinished = true)
        : kit(k) {
        kit.save.TutorialFinished(tutorialFinished);
        project.Bind<Gameplay::Common::SoundService>().FromInstance(kit.sound);
        project.Bind<Gameplay::Game::LevelsConfig>().FromInstance(&kit.levels);
        project.Bind<Gameplay::Game::Services::Analytic>().FromInstance(&kit.analytic);
        project.Bind<Gameplay::Game::Services::ISaveService>().FromInstance(
            static_cast<Gameplay::Game::Services::ISaveService*>(&kit.save));
        project.Bind<Gameplay::Social::GameSocialService>().FromInstance(&kit.social);
        project.Bind<Gameplay::Game::Services::IAdsService>().FromInstance(
            static_cast<Gameplay::Game::Services::IAdsService*>(&kit.ads));
        // Called before the first object is created; _levelToOpen and the extra bindings are then
        // filled in before AddSceneInstallers.
        scene.HoldAwake();
        scene.CreateGameObject("Pads").AddComponent<Gameplay::Game::Input::CockroachInput>();
        installer = &scene.CreateGameObject("Installer").AddComponent<GameInstaller>();
        installer->_levelToOpen = levelToOpen;
        context.emplace(scene, &project);
        // Without a passed number nothing is bound under this id here, so the number such a test
        // reads must come from the installer. The lambda copies the value and does not depend on
        // the constructor's parameter.
        if (passed)
            context->SetExtraBindings([n = *passed](Di::DiContainer& c) {
                c.Bind<std::int32_t>().WithId(Gameplay::Game::LevelNumberId::Value).FromInstance(n);
            });
        context->AddSceneInstallers();
    }
    ~GameScene() {
        if (context)
            context->Dispose();
    }
    Di::DiContainer& Container() { return context->Container(); }
    // Gives null when no level was bound, which lets a test check for that; Number expects its
    // binding to exist.
    const Gameplay::Game::LevelData* Level() { return Container().TryResolve<Gameplay::Game::LevelData>(); }
    int Number() { return Container().Resolve<std::int32_t>(Gameplay::Game::LevelNumberId::Value); }
};

} // namespace

TEST(GameInstaller, APassedNumberPicksItsEntryWhateverLevelToOpenSays) {
    LevelFlowKit::Kit k;
    GameScene g(k, 7, 3);
    g.context->Start();
    ASSERT_NE(g.Level(), nullptr);
    EXPECT_EQ(g.Level()->name, "Level 7") << "entry 6";
    EXPECT_EQ(g.Number(), 7);
    EXPECT_EQ(k.analytics->Names(), (std::vector<std::string>{"Level_7_Started"}));
}

TEST(GameInstaller, WithoutANumberLevelToOpenIsPlayedAndBound) {
    LevelFlowKit::Kit k;
    GameScene g(k, std::nullopt, 3);
    g.context->Start();
    ASSERT_NE(g.Level(), nullptr);
    EXPECT_EQ(g.Level()->name, "Level 3");
    EXPECT_EQ(g.Number(), 3);
}

// _levelToOpen is checked even when a passed number would win. Start returns normally, but no
// level is bound and no start event is logged, while the passed 4 stays readable.
TEST(GameInstaller, LevelToOpenZeroIsAConfigurationFaultEvenWithANumber) {
    LevelFlowKit::Kit k;
    Engine::Log::Capture log;
    GameScene g(k, 4, 0);
    g.context->Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Wrong Level Selection Index"));
    EXPECT_EQ(g.Level(), nullptr);
    EXPECT_EQ(g.Number(), 4);
    EXPECT_TRUE(k.analytics->events.empty());
}

TEST(GameInstaller, ANumberOutsideTheListStopsTheSceneWithAClearError) {
    LevelFlowKit::Kit k(3);
    // The list has levels 1 to 3, so 0 and 4 are the nearest numbers outside it. _levelToOpen is
    // valid, which leaves the passed number as the only cause.
    for (int n : {0, 4, -1000}) {
        SCOPED_TRACE(n);
        GameScene g(k, n, 1);
        try {
            g.context->Start();
            ADD_FAILURE() << "started";
        } catch (const LevelOutOfRangeError& e) {
            EXPECT_EQ(e.Level(), n);
            EXPECT_EQ(std::string(e.what()),
                      "level " + std::to_string(n) + " is not in the level list (levels 1..3)");
        }
        // Drops the context whose start failed; the GameScene destructor then finds it empty and
        // skips Dispose.
        g.context.reset();
    }
}

TEST(GameInstaller, TheTutorialIsPlacedOnlyForANewPlayer) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        // A new Kit for each round, so neither the saved tutorial flag nor anything else carries
        // over.
        LevelFlowKit::Kit k;
        GameScene g(k, 1, 1, finished);
        g.context->Start();
        EXPECT_EQ(g.scene.Find("Tutorial") != nullptr, !finished);
    }
}
