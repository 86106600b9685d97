#pragma once

#include "ecs/IComponent.h"
#include "world/GameComponents.h"
#include "world/GameComponentsTable.h"

#include <array>
#include <string_view>

namespace Gameplay::Game::ECS {

/// The index of every game component, with the names and classes in index order. Constant
/// data, usable from any static initialiser.
struct GameComponentsLookup {
#define ROACH_INDEX(kind, Name, ...) Name,
    enum : int { ROACH_GAME_COMPONENTS(ROACH_INDEX, ROACH_INDEX, ROACH_INDEX, ROACH_INDEX) TotalComponents };
#undef ROACH_INDEX

#define ROACH_NAME(kind, Name, ...) #Name,
    static constexpr std::array<std::string_view, TotalComponents> componentNames = {
        ROACH_GAME_COMPONENTS(ROACH_NAME, ROACH_NAME, ROACH_NAME, ROACH_NAME)};
#undef ROACH_NAME

#define ROACH_TYPE(kind, Name, accessor, Class, FullName, ...)                                               \
    Ecs::ComponentType::Of<::Gameplay::Game::ECS::Class>(FullName),
    static constexpr std::array<Ecs::ComponentType, TotalComponents> componentTypes = {
        ROACH_GAME_COMPONENTS(ROACH_TYPE, ROACH_TYPE, ROACH_TYPE, ROACH_TYPE)};
#undef ROACH_TYPE
};

static_assert(GameComponentsLookup::TotalComponents == 24);

} // namespace Gameplay::Game::ECS
