/*
 * Turns the component table into one struct per row. Four macros, one for each row shape, are
 * handed to the table, which calls the matching one for every row, and are undefined again
 * afterwards. They take all of a row's arguments but use just the class name, field types and
 * field names; the rest serves other expansions of the same table. A new row shape needs a macro
 * here and in each other place that expands the table.
 */
#pragma once

#include "ecs/IComponent.h"
#include "world/GameComponentsTable.h"
#include "world/IAnimatorController.h"
#include "world/IDirectionListener.h"
#include "world/IPhysicController.h"
#include "world/IViewController.h"
#include "world/Vector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
// A declaration is enough, since the table's rows hold pointers to it.
class GameObject;
}

namespace Gameplay::Game::ECS {

/// A set of physics layers, one bit per layer 0-31.
using LayerMask = std::uint32_t;
/// Listeners in registration order; one listener may appear more than once.
using DirectionListenerList = std::vector<IDirectionListener*>;

// The component classes: plain records whose fields hold references without owning them
// (scene objects belong to the scene, controllers to their scene objects).
#define ROACH_DECLARE_DATA1(kind, Name, accessor, Class, FullName, T1, F1, P1)                               \
    struct Class final : Ecs::IComponent {                                                                   \
        static constexpr std::string_view ContextName = "Game";                                              \
        T1 F1{};                                                                                             \
    };
// The WallDetector row, for example, becomes a struct with float Radius and LayerMask
// WhatIsGround. The empty braces start fields at zero, and pointers at null.
#define ROACH_DECLARE_DATA2(kind, Name, accessor, Class, FullName, T1, F1, P1, T2, F2, P2)                   \
    struct Class final : Ecs::IComponent {                                                                   \
        static constexpr std::string_view ContextName = "Game";                                              \
        T1 F1{};                                                                                             \
        T2 F2{};                                                                                             \
    };
#define ROACH_DECLARE_DATA4(kind, Name, accessor, Class, FullName, T1, F1, P1, T2, F2, P2, T3, F3, P3, T4,   \
                            F4, P4)                                                                          \
    struct Class final : Ecs::IComponent {                                                                   \
        static constexpr std::string_view ContextName = "Game";                                              \
        T1 F1{};                                                                                             \
        T2 F2{};                                                                                             \
        T3 F3{};                                                                                             \
        T4 F4{};                                                                                             \
    };
// A flag has no fields: what it says lies in whether an entity has it.
#define ROACH_DECLARE_FLAG(kind, Name, accessor, Class, FullName, shared)                                    \
    struct Class final : Ecs::IComponent {                                                                   \
        static constexpr std::string_view ContextName = "Game";                                              \
    };

// The structs are defined at this point, so each type a row names, such as LayerMask or
// DirectionListenerList, has to be declared above it.
ROACH_GAME_COMPONENTS(ROACH_DECLARE_DATA1, ROACH_DECLARE_DATA2, ROACH_DECLARE_DATA4, ROACH_DECLARE_FLAG)

#undef ROACH_DECLARE_DATA1
#undef ROACH_DECLARE_DATA2
#undef ROACH_DECLARE_DATA4
#undef ROACH_DECLARE_FLAG

} // namespace Gameplay::Game::ECS
