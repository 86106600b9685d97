/*
 * Answers overlap queries through Physics2D and turns each collider found into its game object,
 * with null for a miss.
 */
#include "engine/physics/IOverlapQuery.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>

namespace Engine {

GameObject* PhysicsOverlapQuery::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    Collider2D* collider = Physics2D::OverlapCircle(centre, radius, mask);
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

void PhysicsOverlapQuery::OverlapCircles(const Vector2* centres, int count, float radius, LayerMask mask,
                                         GameObject** found) {
    // Colliders land in a small stack buffer before conversion, so no call allocates here for it.
    // Ten circles go out as batches of 4, 4 and 2, and found keeps the order of centres.
    constexpr int Batch = 4;
    Collider2D* colliders[Batch];
    for (int first = 0; first < count; first += Batch) {
        const int n = std::min(count - first, Batch);
        Physics2D::OverlapCircles(centres + first, n, radius, colliders, mask);
        for (int i = 0; i < n; ++i)
            found[first + i] = colliders[i] != nullptr ? &colliders[i]->gameObject() : nullptr;
    }
}

} // namespace Engine
