#pragma once

#include "simulation/HeroSystemsInstaller.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Gameplay::Common {
class SoundService;
}
namespace Gameplay::Game {
struct LevelsConfig;
namespace Input {
class CockroachInput;
}
namespace Services {
class Analytic;
class ISaveService;
} // namespace Services
} // namespace Gameplay::Game

namespace Gameplay::Game::Installers {

/// The level number asked for is not in the level list.
class LevelOutOfRangeError : public std::out_of_range {
public:
    LevelOutOfRangeError(std::int32_t level, std::int32_t count);
    std::int32_t Level() const { return _level; }
    std::int32_t Count() const { return _count; }

private:
    std::int32_t _level;
    std::int32_t _count;
};

/// The game scene's installer (a component of the scene, so the scene file sets which
/// level opens without a number and the tutorial template). Its binding step: the
/// scene's signal bus, the game music, the scene's pads as the input, the shared ECS
/// contexts, the scene services (view service, stopwatch, death and win services), the
/// hero's 17 systems, the two level-flow signals, the system groups, then the level:
/// the number the scene loader passed (or `levelToOpen`), its start reported, its
/// LevelData bound, and the tutorial placed for a player who has not finished it.
///
/// A level number outside the level list throws LevelOutOfRangeError: the scene does
/// not start half-built (the command line turns it into exit code 2; the scene loader
/// refuses such numbers before they get here).
class GameInstaller : public HeroSystemsInstaller {
public:
    GameInstaller() = default;

    void Inject(Di::DiContainer& c) override;
    void InstallBindings(Di::DiContainer& container) override;

    std::int32_t Level() const { return level; }

    /// −1: no number was passed into the scene.
    std::int32_t level = -1;

    // Content.
    std::int32_t _levelToOpen = 1;
    std::string _tutorial = "Tutorial";

private:
    Input::CockroachInput* _cockroachInput = nullptr;
    Common::SoundService* _soundService = nullptr;
    const LevelsConfig* _levelsConfig = nullptr;
    Services::Analytic* _analytic = nullptr;
    Services::ISaveService* _saveService = nullptr;
};

} // namespace Gameplay::Game::Installers
