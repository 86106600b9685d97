#pragma once

namespace Di {
class InstallerRegistry;
}

namespace App {

/// Every installer a scene file (or content/scenes.json's project) may name. One list,
/// filled explicitly: installers registered from static initialisers would be dropped
/// by the static-library link.
void RegisterInstallers(Di::InstallerRegistry& registry);

} // namespace App
