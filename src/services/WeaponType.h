#pragma once

#include <cstdint>
#include <string>

namespace Gameplay::Game {

/// The kinds of hazard that can kill the hero. The values are stored in saved
/// progress: never renumber them.
enum class WeaponType : std::int32_t {
    None = -1, ///< no hazard: the run was restarted from the pause menu
    Knife = 0,
    Saw = 1,
    Fork = 2,
    Oven = 3,
};

/// The value's name ("Knife"), or its number for a value outside the list.
inline std::string ToString(WeaponType type) {
    switch (type) {
    case WeaponType::None:
        return "None";
    case WeaponType::Knife:
        return "Knife";
    case WeaponType::Saw:
        return "Saw";
    case WeaponType::Fork:
        return "Fork";
    case WeaponType::Oven:
        return "Oven";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Gameplay::Game
