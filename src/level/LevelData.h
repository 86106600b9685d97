#pragma once

#include "level/ButtonType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gameplay::Game {

/// One level of the level list.
struct LevelData {
    /// Display name, the key of the level's best time and the analytics "level" value:
    /// renaming a shipped level loses its players' best times.
    std::string name;
    /// Name of the level template (content/levels/<levelTemplate>.json) that holds the
    /// whole level: geometry, hazards, platforms, switches, win zone, crew.
    std::string levelTemplate;
    /// Crew members active in the level.
    std::int32_t cockroachCount = 2;
    /// Pads switched off in this level.
    std::vector<ButtonType> disabledButtons;
};

} // namespace Gameplay::Game
