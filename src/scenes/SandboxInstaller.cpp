#include "scenes/SandboxInstaller.h"

#include "di/SignalBusInstaller.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "di/Roles.h"
#include "level/DeathSignal.h"
#include "level/LevelData.h"
#include "level/TarakansOnStart.h"
#include "level/WinSignal.h"
#include "services/SoundService.h"
#include "simulation/CockroachInput.h"
#include "simulation/GameViewService.h"
#include "simulation/KeyboardInputService.h"

namespace Gameplay::Sandbox {

namespace {

/// The sandbox opens the way a level does after a load: under the swarm running off.
class SwarmOnOpen final : public Di::IInitializable {
public:
    explicit SwarmOnOpen(Game::View::TarakansOnStart* swarm) : _swarm(swarm) {}
    void Initialize() override {
        if (_swarm)
            _swarm->Show(2);
    }

private:
    Game::View::TarakansOnStart* _swarm;
};

} // namespace

void SandboxInstaller::InstallBindings(Di::DiContainer& container) {
    Di::SignalBusInstaller::Install(container);
    BindSharedContexts(container);
    container.Bind<Game::Services::IViewService>().To<Game::Services::GameViewService>().AsSingle();

    Engine::Scene* scene = container.GetScene();
    // The project's sound service serves every scene; a sandbox started on its own may
    // bring one of its own.
    if (!container.HasBinding<Common::SoundService>() && scene)
        if (auto* sound = scene->FindObjectOfType<Common::SoundService>(true))
            container.Bind<Common::SoundService>().FromInstance(sound);

    // The sandbox plays as a level with every pad in place and three of the crew.
    container.Bind<Game::LevelData>().FromInstance(Game::LevelData{"Sandbox", "", 3, {}});

    const auto* options = container.TryResolve<Engine::LaunchOptions>();
    bool pads = options && options->pads;
    Game::Input::CockroachInput* padInput =
        pads && scene ? scene->FindObjectOfType<Game::Input::CockroachInput>(true) : nullptr;
    if (pads && !padInput)
        Engine::Log::Error(
            "Sandbox: --pads needs a CockroachInput in the scene; the keyboard drives the hero");
    if (padInput)
        container.Bind<Game::Input::IInputService>().FromInstance(
            static_cast<Game::Input::IInputService*>(padInput));
    else
        container.Bind<Game::Input::IInputService>().To<Game::Input::KeyboardInputService>().AsSingle();

    auto* swarm = scene ? scene->FindObjectOfType<Game::View::TarakansOnStart>(true) : nullptr;
    container.Bind<Di::IInitializable>().FromInstance(std::make_shared<SwarmOnOpen>(swarm));

    InstallHeroSystems(container);
    Di::DeclareSignal<Game::DeathSignal>(container);
    Di::DeclareSignal<Game::WinSignal>(container);
    EcsInstaller::InstallBindings(container);
}

} // namespace Gameplay::Sandbox
