#pragma once

#include "ecs/IComponent.h"

#include <array>
#include <string_view>

namespace Gameplay::Game::ECS {

/// The input context's component table: empty.
struct InputComponentsLookup {
    static constexpr int TotalComponents = 0;
    static constexpr std::array<std::string_view, 0> componentNames{};
    static constexpr std::array<Ecs::ComponentType, 0> componentTypes{};
};

} // namespace Gameplay::Game::ECS
