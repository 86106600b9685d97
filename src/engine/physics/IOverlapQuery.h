#pragma once

#include "engine/Math.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class GameObject;

/// A circle-overlap query, behind an interface so what asks it (the hero's probes, level
/// objects) can be tried without physics. Scenes get the physics one from their container.
class IOverlapQuery {
public:
    virtual ~IOverlapQuery() = default;
    /// The object of a collider on a layer of `mask` that overlaps the circle (world units),
    /// or nullptr. Which one, when several overlap, is the query's choice.
    virtual GameObject* OverlapCircle(Vector2 centre, float radius, LayerMask mask) = 0;
    /// found[i] = OverlapCircle(centres[i], radius, mask) for `count` circles, in that order.
    /// A query that can answer them together overrides this.
    virtual void OverlapCircles(const Vector2* centres, int count, float radius, LayerMask mask,
                                GameObject** found) {
        for (int i = 0; i < count; ++i)
            found[i] = OverlapCircle(centres[i], radius, mask);
    }
};

/// The query on the current scene's physics world (the poses of its last step). Holds no
/// state: any number of them ask the same world.
class PhysicsOverlapQuery final : public IOverlapQuery {
public:
    GameObject* OverlapCircle(Vector2 centre, float radius, LayerMask mask) override;
    /// In one walk of the world's proxy tree.
    void OverlapCircles(const Vector2* centres, int count, float radius, LayerMask mask,
                        GameObject** found) override;
};

} // namespace Engine
