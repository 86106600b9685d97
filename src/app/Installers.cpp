#include "app/Installers.h"

#include "di/InstallerRegistry.h"

namespace App {

void RegisterInstallers(Di::InstallerRegistry& /*registry*/) {}

} // namespace App
