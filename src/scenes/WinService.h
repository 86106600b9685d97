#pragma once

#include "di/DiContainer.h"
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
struct WinSignal;
struct LevelsConfig;
namespace ECS {
class IGameContext;
}
namespace Services {
class Analytic;
class ISaveService;
} // namespace Services
} // namespace Gameplay::Game

namespace Gameplay::Game::Services {

/// Turns the scene's first WinSignal into its lasting consequences: the simulation
/// ends, the win jingle plays, the best time, the progress and the streak are saved,
/// and the total time, three wins in a row and a first completion are reported.
class WinService final : public Di::IInitializable, public Di::IDisposable {
public:
    /// Seconds counted for a level without a best time.
    static constexpr float DefaultLevelValue = 600.0f;
    static constexpr float WinVolume = 0.7f;

    WinService(ECS::IGameContext& context, Common::SoundService& soundService, Analytic& analytic,
               ISaveService& saveService, Social::GameSocialService& socialService, Di::SignalBus& signalBus);
    /// The constructor's dependencies, then the level list into its field.
    static std::shared_ptr<WinService> Create(Di::DiContainer& c);

    void Initialize() override;
    void Dispose() override;
    void OnWin(const WinSignal& signal);

    /// The sum of every level's best time (DefaultLevelValue for one without), summed in
    /// double, rounded to float, times 100 in float, rounded half to even: hundredths of
    /// a second.
    static std::int64_t TotalTime(const LevelsConfig& levels, const ISaveService& save);

    const LevelsConfig* _levelsConfig = nullptr;

private:
    ISaveService& _saveService;
    Social::GameSocialService& _socialService;
    Di::SignalBus& _signalBus;
    Analytic& _analytic;
    Common::SoundService& _soundService;
    ECS::IGameContext& _context;
    Di::SignalBus::Token _subscription;
};

} // namespace Gameplay::Game::Services
