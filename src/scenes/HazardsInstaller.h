#pragma once

#include "simulation/HeroSystemsInstaller.h"

namespace Gameplay::Sandbox {

/// The Hazards scene's installer: every level object in a row, the hero played by the
/// keyboard as in the Sandbox. Binds what a level's objects need — the signal bus with
/// both run signals, level number 1, a started stopwatch ticked every frame, an advert
/// service that always has an advert ready — and the round: a label tells how the last
/// run ended, and 2 s after a death or a win the scene starts again.
class HazardsInstaller : public Game::Installers::HeroSystemsInstaller {
public:
    /// Seconds from a death or a win to the restart.
    static constexpr float RestartDelay = 2;

    void InstallBindings(Di::DiContainer& container) override;
};

} // namespace Gameplay::Sandbox
