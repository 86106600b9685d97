#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

/// Queries on the current scene's physics world (PhysicsWorld::Active(): the one the
/// frame loop stepped last). One of the few process-wide fronts, kept on purpose; code that
/// belongs to a scene asks through the Engine::IOverlapQuery of its container instead, so it
/// can be tried without physics. With no world they find nothing. Whether triggers are
/// found is the "physics.queriesHitTriggers" setting. They see the poses of the last step.
class Physics2D {
public:
    static Collider2D* OverlapCircle(Vector2 centre, float radius, LayerMask mask = LayerMask::All());
    static void OverlapCircles(const Vector2* centres, int count, float radius, Collider2D** found,
                               LayerMask mask = LayerMask::All());
    static int OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int size,
                                     LayerMask mask = LayerMask::All());
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                LayerMask mask = LayerMask::All());
};

} // namespace Engine
