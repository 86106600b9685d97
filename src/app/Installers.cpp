#include "app/Installers.h"

#include "di/InstallerRegistry.h"
#include "scenes/SandboxInstaller.h"

namespace App {

void RegisterInstallers(Di::InstallerRegistry& registry) {
    registry.Register<Gameplay::Sandbox::SandboxInstaller>("SandboxInstaller");
}

} // namespace App
