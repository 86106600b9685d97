/*
 * Answers circle overlap queries through Engine::Physics2D, converting centre and mask to the
 * engine's types and reducing the collider it gets to that collider's game object, or null;
 * Shared() builds its one instance on first use.
 */
#include "simulation/IOverlapQuery.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Gameplay::Game::ECS {

Engine::GameObject* PhysicsOverlapQuery::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    Engine::Collider2D* collider = Engine::Physics2D::OverlapCircle(Engine::Vector2(centre.x, centre.y),
                                                                    radius, Engine::LayerMask(mask));
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

PhysicsOverlapQuery& PhysicsOverlapQuery::Shared() {
    static PhysicsOverlapQuery query;
    return query;
}

} // namespace Gameplay::Game::ECS
