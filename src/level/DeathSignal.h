#pragma once

#include "services/WeaponType.h"

#include <cstdint>

namespace Gameplay::Game {

/// The hero died (or the run was restarted from the pause menu: weapon None, id -1).
struct DeathSignal {
    DeathSignal(std::int32_t level, Game::WeaponType weaponType, std::int32_t weaponId)
        : Level(level), WeaponType(weaponType), WeaponId(weaponId) {}

    /// One-based number of the level being played.
    std::int32_t Level;
    Game::WeaponType WeaponType;
    /// The level author's id of the hazard object; -1 for a restart.
    std::int32_t WeaponId;
};

} // namespace Gameplay::Game
