/*
 * Fills the registry that turns an installer's name in data into a class, one Register call per
 * name.
 */
#include "app/Installers.h"

#include "di/InstallerRegistry.h"
#include "level/KnifeInstaller.h"
#include "level/LevelsConfigInstaller.h"
#include "scenes/ContextInstaller.h"
#include "scenes/HazardsInstaller.h"
#include "scenes/SandboxInstaller.h"
#include "ui/StartInstaller.h"

namespace App {

void RegisterInstallers(Di::InstallerRegistry& registry) {
    // This name and the next lead to the same class, so data may use either. The string is the
    // lookup key: renaming it breaks files that use it.
    registry.Register<Gameplay::Game::LevelsConfigInstaller>("LevelsInstaller");
    registry.Register<Gameplay::Game::LevelsConfigInstaller>("LevelsConfigInstaller");
    registry.Register<Gameplay::Sandbox::SandboxInstaller>("SandboxInstaller");
    registry.Register<Gameplay::Sandbox::HazardsInstaller>("HazardsInstaller");
    registry.Register<Gameplay::Game::View::KnifeInstaller>("KnifeInstaller");
    registry.Register<Gameplay::Common::ContextInstaller>("ContextInstaller");
    registry.Register<Gameplay::Start::StartInstaller>("StartInstaller");
}

} // namespace App
