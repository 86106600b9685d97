#pragma once

#include "di/Installer.h"

namespace Gameplay::Common {

/// The project-wide composition, run once when the first scene starts, into the
/// container that is the parent of every scene's: the game-services client (also ticked
/// every frame), the sound service and the scene loader of the project's persistent
/// objects, the save service over the protected preferences, analytics, the social
/// service, adverts (initialised once, ticked every frame) and the advert achievement
/// watcher.
///
/// Needs bound before it: Engine::IPreferences (the frame loop's preferences store) and
/// Game::LevelsConfig (the level list installer, which the project runs first).
class ContextInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::DiContainer& container) override;
};

} // namespace Gameplay::Common
