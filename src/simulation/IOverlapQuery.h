#pragma once

#include "world/GameComponents.h"

namespace Engine {
class GameObject;
}

namespace Gameplay::Game::ECS {

/// The circle-overlap query of the probes, apart so the probes can be tried without physics.
class IOverlapQuery {
public:
    virtual ~IOverlapQuery() = default;
    /// The object of a collider on a layer of `mask` that overlaps the circle (world units),
    /// or nullptr. Which one, when several overlap, is the query's choice.
    virtual Engine::GameObject* OverlapCircle(Vector2 centre, float radius, LayerMask mask) = 0;
};

/// The query on the active physics world (the poses of its last step).
class PhysicsOverlapQuery final : public IOverlapQuery {
public:
    Engine::GameObject* OverlapCircle(Vector2 centre, float radius, LayerMask mask) override;
    /// The instance the probes use when no other query is bound.
    static PhysicsOverlapQuery& Shared();
};

} // namespace Gameplay::Game::ECS
