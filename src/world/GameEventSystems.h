#pragma once

#include "ecs/Feature.h"
#include "world/Contexts.h"

namespace Di {
template <class... D> struct Deps;
}

namespace Gameplay::Game::ECS {

/// The game's event systems: the direction event.
class GameEventSystems : public Ecs::Feature {
public:
    /// What the dependency-injection container passes to the constructor (the list is only
    /// named here, so the world model needs nothing of the container).
    using Deps = Di::Deps<Contexts>;
    explicit GameEventSystems(Contexts& contexts);
};

} // namespace Gameplay::Game::ECS
