#include "app/Installers.h"

#include "di/InstallerRegistry.h"
#include "level/KnifeInstaller.h"
#include "level/LevelsConfigInstaller.h"
#include "scenes/HazardsInstaller.h"
#include "scenes/SandboxInstaller.h"

namespace App {

void RegisterInstallers(Di::InstallerRegistry& registry) {
    registry.Register<Gameplay::Game::LevelsConfigInstaller>("LevelsInstaller");
    registry.Register<Gameplay::Sandbox::SandboxInstaller>("SandboxInstaller");
    registry.Register<Gameplay::Sandbox::HazardsInstaller>("HazardsInstaller");
    registry.Register<Gameplay::Game::View::KnifeInstaller>("KnifeInstaller");
}

} // namespace App
