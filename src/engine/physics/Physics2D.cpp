/*
 * Forwards each static query to the active PhysicsWorld, fetched anew on every call, so no world
 * pointer is kept between calls. Without a world each query reports a miss: null, a count of 0 or
 * a default RaycastHit2D.
 */
#include "engine/physics/Physics2D.h"

namespace Engine {

Collider2D* Physics2D::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->OverlapCircle(centre, radius, mask) : nullptr;
}

void Physics2D::OverlapCircles(const Vector2* centres, int count, float radius, Collider2D** found,
                               LayerMask mask) {
    if (PhysicsWorld* w = PhysicsWorld::Active()) {
        w->OverlapCircles(centres, count, radius, found, mask);
        return;
    }
    // Callers read all count entries, so they are cleared even when there is no world to ask.
    for (int i = 0; i < count; ++i)
        found[i] = nullptr;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int size,
                                     LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->OverlapCircleNonAlloc(centre, radius, results, size, mask) : 0;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

} // namespace Engine
