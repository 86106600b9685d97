#pragma once

#include "engine/ComponentCast.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"

#include <cstdint>

namespace Gameplay::Game::View::Internal {

/// The collider kinds a level component bounds by itself. A collider keeps its kind for
/// life, so it is found once and kept rather than cast for every frame.
enum class ColliderShape : std::uint8_t { Box, Capsule, Circle, Other };

inline ColliderShape ShapeOf(const Engine::Collider2D& collider) {
    if (Engine::ComponentCast<Engine::BoxCollider2D>(&collider))
        return ColliderShape::Box;
    if (Engine::ComponentCast<Engine::CapsuleCollider2D>(&collider))
        return ColliderShape::Capsule;
    if (Engine::ComponentCast<Engine::CircleCollider2D>(&collider))
        return ColliderShape::Circle;
    return ColliderShape::Other;
}

/// Half the shape's own size as last set, before any scale: a box's or capsule's half
/// sides, a circle's radius on both axes; zero for other kinds.
inline Engine::Vector2 HalfSizeOf(const Engine::Collider2D& collider, ColliderShape shape) {
    switch (shape) {
    case ColliderShape::Box:
        return static_cast<const Engine::BoxCollider2D&>(collider).Size() * 0.5f;
    case ColliderShape::Capsule:
        return static_cast<const Engine::CapsuleCollider2D&>(collider).Size() * 0.5f;
    case ColliderShape::Circle: {
        const float r = static_cast<const Engine::CircleCollider2D&>(collider).Radius();
        return {r, r};
    }
    case ColliderShape::Other:
        break;
    }
    return {};
}

} // namespace Gameplay::Game::View::Internal
