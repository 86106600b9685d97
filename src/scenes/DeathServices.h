#pragma once

#include "di/Deps.h"
#include "di/Roles.h"
#include "di/SignalBus.h"

#include <cstdint>
#include <memory>

namespace Gameplay::Common {
class SoundService;
}
namespace Gameplay::Social {
class GameSocialService;
}
namespace Gameplay::Game {
struct DeathSignal;
struct LevelsConfig;
namespace ECS {
class IGameContext;
}
namespace Services {
class Analytic;
class IAdsService;
class ISaveService;
} // namespace Services
} // namespace Gameplay::Game

namespace Gameplay::Game::Services {

/// Turns the scene's first DeathSignal into its lasting consequences: the simulation
/// ends, a death by a hazard is counted (an advert on every 15th), its hazard kind is
/// recorded and reported, analytics hear of it, and the death jingle plays. A restart
/// (weapon None) only ends the simulation, logs the restart and plays the jingle.
/// Later death signals of the scene are ignored.
class DeathServices final : public Di::IInitializable, public Di::IDisposable {
public:
    static constexpr std::int32_t ShowDeathAfterDeath = 15;
    static constexpr float DeathVolume = 0.04f;

    using Deps = Di::Deps<ECS::IGameContext, Common::SoundService, Analytic, ISaveService,
                          Social::GameSocialService, Di::SignalBus, LevelsConfig, IAdsService>;
    DeathServices(ECS::IGameContext& context, Common::SoundService& soundService, Analytic& analytic,
                  ISaveService& saveService, Social::GameSocialService& socialService,
                  Di::SignalBus& signalBus, const LevelsConfig& levelsConfig, IAdsService& adsService);

    void Initialize() override;
    void Dispose() override;
    void OnDeath(const DeathSignal& signal);

private:
    ISaveService& _saveService;
    Social::GameSocialService& _socialService;
    Di::SignalBus& _signalBus;
    Analytic& _analytic;
    Common::SoundService& _soundService;
    const LevelsConfig& _levelsConfig;
    ECS::IGameContext& _context;
    IAdsService& _ads;
    Di::SignalBus::Token _subscription;
};

} // namespace Gameplay::Game::Services
