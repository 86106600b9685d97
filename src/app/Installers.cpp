#include "app/Installers.h"

#include "di/InstallerRegistry.h"
#include "level/LevelsConfigInstaller.h"
#include "scenes/SandboxInstaller.h"

namespace App {

void RegisterInstallers(Di::InstallerRegistry& registry) {
    registry.Register<Gameplay::Game::LevelsConfigInstaller>("LevelsInstaller");
    registry.Register<Gameplay::Sandbox::SandboxInstaller>("SandboxInstaller");
}

} // namespace App
