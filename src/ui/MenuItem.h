#pragma once

#include "ui/MenuButtonState.h"

#include <cstdint>

namespace Gameplay::Menu {

/// One level button's data, made anew for every button on every page build.
struct MenuItem {
    /// Saved best time of the level in seconds; 0 when none.
    float time = 0;
    /// Zero-based index of the level in the level list.
    std::int32_t level = 0;
    MenuButtonState state = MenuButtonState::Closed;
};

} // namespace Gameplay::Menu
