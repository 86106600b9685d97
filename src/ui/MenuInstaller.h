#pragma once

#include "di/ComponentInstaller.h"

namespace Engine {
class GameObject;
}

namespace Gameplay::Menu {

/// The menu scene's installer, on an object of the scene: the menu music, then the visit
/// reports (days since the last visit, the streak of days, and the achievements loaded
/// for the last-level check), then the pool of nine level buttons under the grid.
/// Runs every time the menu opens, also on the way back from a level.
class MenuInstaller : public Di::ComponentInstaller {
public:
    /// Buttons a page, and the pool's first size.
    static constexpr int ButtonsPerPage = 9;

    void InstallBindings(Di::DiContainer& container) override;

    // Content: the parent of the button grid (the scene's root when unset).
    Engine::GameObject* _buttonsParent = nullptr;
};

} // namespace Gameplay::Menu
