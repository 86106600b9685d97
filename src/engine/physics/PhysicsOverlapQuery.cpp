#include "engine/physics/IOverlapQuery.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Engine {

GameObject* PhysicsOverlapQuery::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    Collider2D* collider = Physics2D::OverlapCircle(centre, radius, mask);
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

} // namespace Engine
