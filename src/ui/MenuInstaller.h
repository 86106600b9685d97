#pragma once

#include "di/Installer.h"

namespace Gameplay::Menu {

/// The menu scene's installer: the menu music, then the visit reports (days since the
/// last visit, the streak of days, and the achievements loaded for the last-level check).
class MenuInstaller : public Di::Installer {
public:
    void InstallBindings(Di::DiContainer& container) override;
};

} // namespace Gameplay::Menu
