#pragma once

#include <cstdint>

namespace Gameplay::Menu {

/// How a level button looks on the level-select menu.
enum class MenuButtonState : std::int32_t {
    Finished = 0, ///< the level has a saved best time
    Opened = 1,   ///< playable, no saved time yet (blinks)
    Closed = 2,   ///< locked
};

} // namespace Gameplay::Menu
