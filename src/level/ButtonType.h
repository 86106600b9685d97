#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Gameplay::Game {

/// The level's control pads that a level may switch off. The strengthen pad has no value
/// on purpose: no level can take it away.
enum class ButtonType : std::int32_t {
    Left = 0,
    Right = 1,
    Jump = 2,
    Crouch = 3,
    Activate = 4,
};

/// "Left", "Right", ...; "" for a value outside the list.
std::string_view ToString(ButtonType type);
/// The value named `name` (exact spelling), if any.
std::optional<ButtonType> ButtonTypeFromName(std::string_view name);

} // namespace Gameplay::Game
