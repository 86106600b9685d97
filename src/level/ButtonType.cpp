/*
 * Converts control pad values to their names and back by searching one shared table.
 */
#include "level/ButtonType.h"

#include <array>
#include <utility>

namespace Gameplay::Game {

namespace {

// Both lookups read this table: an enumerator without a row here gets an empty name and cannot be
// found by name.
constexpr std::array<std::pair<ButtonType, std::string_view>, 5> Names{{
    {ButtonType::Left, "Left"},
    {ButtonType::Right, "Right"},
    {ButtonType::Jump, "Jump"},
    {ButtonType::Crouch, "Crouch"},
    {ButtonType::Activate, "Activate"},
}};

} // namespace

std::string_view ToString(ButtonType type) {
    for (auto& [value, name] : Names)
        if (value == type)
            return name;
    return {};
}

std::optional<ButtonType> ButtonTypeFromName(std::string_view name) {
    for (auto& [value, n] : Names)
        if (n == name)
            return value;
    return std::nullopt;
}

} // namespace Gameplay::Game
