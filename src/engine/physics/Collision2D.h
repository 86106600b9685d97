#pragma once

#include "engine/Math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One point of a touching pair, in world units.
struct ContactPoint2D {
    Vector2 point;
    /// Unit vector pointing from the other collider's surface towards the receiver
    /// (for a body resting on the ground the receiver's normal points up).
    Vector2 normal;
    /// Negative when the shapes overlap.
    float separation = 0;
};

/// What a collision callback receives, seen from the component's side. Valid only
/// during the callback: copy what you need, keep no pointer beyond it.
struct Collision2D {
    /// The collider that was touched (the other side).
    Collider2D* collider = nullptr;
    /// The receiver's own collider in the pair.
    Collider2D* ownCollider = nullptr;
    /// The other collider's body, or null when it has none (a static collider).
    Rigidbody2D* rigidbody = nullptr;
    /// The object of the other collider.
    GameObject* gameObject = nullptr;
    /// Velocity of the other side minus the receiver's, world units per second, at the
    /// moment the contact began (zero for ends).
    Vector2 relativeVelocity;
    /// Points of the contact when it began; 0 for ends.
    int contactCount = 0;
    ContactPoint2D contacts[2];
};

} // namespace Engine
