/*
 * Sets up the game scene's container in two steps. Inject collects the project-wide services and
 * the level number handed to the scene, if there is one; InstallBindings then binds the scene's
 * own services and settles which level is played. The second step relies on pointers the first one
 * stored, so Inject has to run before it. The level is checked against the level list before its
 * start is reported or its data bound.
 */
#include "scenes/GameInstaller.h"

#include "di/SignalBusInstaller.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "level/LevelsConfig.h"
#include "level/WinSignal.h"
#include "scenes/DeathServices.h"
#include "scenes/WinService.h"
#include "services/Analytic.h"
#include "services/IAdsService.h"
#include "services/ISaveService.h"
#include "services/SoundService.h"
#include "services/TimeService.h"
#include "simulation/CockroachInput.h"
#include "simulation/GameViewService.h"
#include "social/GameSocialService.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::Installers {

namespace {

void ReadFields(GameInstaller& g, Engine::FieldReader& r) {
    g._levelToOpen = r.Int("levelToOpen", g._levelToOpen);
    g._tutorial = r.String("tutorial", g._tutorial);
}

} // namespace

// The base is built before the members, so the text uses the parameters. For level 21 of 20 it
// reads "level 21 is not in the level list (levels 1..20)".
LevelOutOfRangeError::LevelOutOfRangeError(std::int32_t level, std::int32_t count)
    : std::out_of_range("level " + std::to_string(level) + " is not in the level list (levels 1.." +
                        std::to_string(count) + ")"),
      _level(level), _count(count) {}

void GameInstaller::Inject(Di::DiContainer& c) {
    _soundService = &c.Resolve<Common::SoundService>();
    // The number is optional: without one, level keeps its -1 and InstallBindings falls back to
    // _levelToOpen.
    if (const auto* passed = c.TryResolve<std::int32_t>(LevelNumberId::Value))
        level = *passed;
    _levelsConfig = &c.Resolve<LevelsConfig>();
    _analytic = &c.Resolve<Services::Analytic>();
    _saveService = &c.Resolve<Services::ISaveService>();
}

void GameInstaller::InstallBindings(Di::DiContainer& container) {
    Di::SignalBusInstaller::Install(container);
    if (_soundService)
        _soundService->Play(Common::SoundEffect::BackgroundGame, 0.08f, true);

    Engine::Scene* scene = container.GetScene();
    _cockroachInput = scene ? scene->FindObjectOfType<Input::CockroachInput>(true) : nullptr;
    if (!_cockroachInput)
        throw std::logic_error("GameInstaller: the game scene has no CockroachInput (the pads' input)");

    BindSharedContexts(container);
    container.Bind<Services::IViewService>().To<Services::GameViewService>().AsSingle();
    container.Bind<Services::TimeService>().AsSingle();
    // Binds the component already in the scene instead of creating an input object, so the hero's
    // systems read the same pads the player presses.
    container.Bind<Input::IInputService>().FromInstance(static_cast<Input::IInputService*>(_cockroachInput));
    container.BindInterfacesTo<Services::DeathServices>().AsSingle();
    container.BindInterfacesTo<Services::WinService>().AsSingle();

    InstallHeroSystems(container);
    Di::DeclareSignal<DeathSignal>(container);
    Di::DeclareSignal<WinSignal>(container);
    EcsInstaller::InstallBindings(container);

    // A non-positive _levelToOpen ends the installation here even when a number was passed in: no
    // start is reported, no LevelData bound and no tutorial placed. The number is bound only if
    // this container has none yet, which avoids a second binding under the same id.
    if (_levelToOpen <= 0) {
        if (!container.HasLocalBinding<std::int32_t>(LevelNumberId::Value))
            container.Bind<std::int32_t>().WithId(LevelNumberId::Value).FromInstance(level);
        Engine::Log::Error("Wrong Level Selection Index");
        return;
    }
    // Only the fallback number needs binding here; a passed one was itself resolved from the
    // container.
    if (level == -1) {
        level = _levelToOpen;
        container.Bind<std::int32_t>().WithId(LevelNumberId::Value).FromInstance(level);
    }
    auto count = static_cast<std::int32_t>(_levelsConfig ? _levelsConfig->levels.size() : 0);
    // A null config counts as zero levels, so every number throws here before the list is read.
    // Past this check level - 1 is a valid index: level 1 reads entry 0.
    if (level < 1 || level > count)
        throw LevelOutOfRangeError(level, count);

    _analytic->LogLevelStarted(level);
    container.Bind<LevelData>().FromInstance(_levelsConfig->levels[static_cast<std::size_t>(level - 1)]);
    if (!_saveService->TutorialFinished() && !_tutorial.empty())
        container.Instantiate(*Engine::Prefab::Named(_tutorial));
}

ROACH_REGISTER_COMPONENT(GameInstaller, ReadFields);

} // namespace Gameplay::Game::Installers
