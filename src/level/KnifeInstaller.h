#pragma once

#include "di/Installer.h"

#include <cstddef>

namespace Gameplay::Game::View {

/// Binds the knife pool (KnifeView::Pool), filled with `_poolSize` knives from the prefab
/// "Knife" when first asked for. A scene whose level holds knife throwers names it among
/// its installers ("KnifeInstaller"): the level is made after the installers ran.
class KnifeInstaller : public Di::Installer {
public:
    void InstallBindings(Di::DiContainer& container) override;

    /// Knives made up front; more are made while every one is in flight.
    std::size_t _poolSize = 3;
};

} // namespace Gameplay::Game::View
