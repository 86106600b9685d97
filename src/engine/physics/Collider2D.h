#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;

/// What a physics watcher on a transform stands for (TransformWatcher::kind); its place
/// is the collider's or body's index in its world.
namespace PhysicsWatch {
enum : std::uint32_t {
    Collider,  ///< placed or shaped by its transform chain
    OnItsBody, ///< a collider on its body's own object: only a new scale, parent or layer matter
    Body,
};
}

/// Receives a collider's geometry in its object's local space (before the object's
/// scale, rotation and position, which the physics applies).
class ColliderShapeSink {
public:
    virtual void Circle(Vector2 centre, float radius) = 0;
    /// A convex or concave simple polygon, counter-clockwise or clockwise.
    virtual void Polygon(const Vector2* points, int count) = 0;
    /// A two-sided segment.
    virtual void Segment(Vector2 a, Vector2 b) = 0;

protected:
    ~ColliderShapeSink() = default;
};

/// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on
/// its object or an ancestor; without one it is a static collider placed by its
/// transform. It carries its object's layer (a layer change applies at the next step)
/// and takes part in contacts while it is enabled and its object active.
///
/// Contact callbacks (OnTriggerEnter2D/Exit2D, OnCollisionEnter2D/Exit2D) go to the
/// active, enabled components of the collider's object and, when different, of its
/// body's object. A pair with a trigger in it is a trigger contact. Ends are also
/// delivered when a collider of a touching pair is disabled, its object deactivated
/// or destroyed. Only active, enabled components hear them: a deactivated or dying
/// object hears nothing more, while the other components of an object whose collider
/// was disabled do hear the end.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// Shift of the shape in the object's local space (world units before scale).
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    /// A trigger reports overlaps but does not push. Changing it ends and restarts
    /// the contacts it has.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Mass per square world unit; 0 makes the shape massless (>= 0).
    float Density() const { return _density; }
    void SetDensity(float density);
    /// Coulomb friction coefficient (>= 0).
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) .. 1.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    /// The body this collider moves with, or null for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }
    /// True while it has shapes in the world (enabled, active, geometry not degenerate).
    bool IsInWorld() const { return !_fixtures.empty(); }
    /// True when this collider and `other` touch (as of the last step).
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    /// Reports the shape in local space. Called when the collider is (re)built.
    virtual void BuildShape(ColliderShapeSink& sink) const = 0;
    /// Subclasses call it when their geometry changes.
    void ShapeChanged();
    /// Throws std::invalid_argument naming this collider's object and `what`.
    [[noreturn]] void Reject(const char* property, const std::string& what) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    Vector2 _offset{};
    bool _isTrigger = false;
    float _density = 1;
    float _friction = 0.4f;
    float _bounciness = 0;

    // Owned by PhysicsWorld while registered.
    PhysicsWorld* _world = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    b2Body* _ownBody = nullptr; ///< the static body of a collider without a Rigidbody2D
    // Room for a simple shape's fixture from the start: a collider first switched on in
    // play (an oven's flames) builds its fixtures without reaching for the heap.
    std::vector<b2Fixture*> _fixtures = [] {
        std::vector<b2Fixture*> v;
        v.reserve(2);
        return v;
    }();
    int _worldIndex = -1;
    int _layer = 0;
    std::uint64_t _seenVersion = 0;          ///< stamp of its transform chain at the last sync
    std::uint64_t _builtRelativeVersion = 0; ///< stamp of the chain up to its body when built
    Vector2 _builtScale{1, 1};
    bool _warnedDegenerate = false;
    TransformWatcher _watch{PhysicsWatch::Collider}; ///< on its transform while in a world
};

} // namespace Engine
