#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/Transform.h"

#include <cstdint>
#include <optional>
#include <vector>

class b2Body;

namespace Engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// A 2D rigid body. The colliders on its object and on descendants without a body of
/// their own move with it. Its pose is its object's world position and rotation:
/// after each step the body writes them back; code that moves the transform (or an
/// ancestor, or re-parents it) moves the body before the next step. A kinematic body
/// moved that way travels there during the step, so it pushes what it meets; a
/// dynamic child of an object code moves is carried along. A dynamic body simulates in
/// world space: what the simulation does to its parent (a falling crate) does not drag it.
///
/// Kinematic and static bodies never touch each other, triggers included: whatever
/// must press a static trigger (a crew member on a pad) needs a dynamic body (with a
/// gravity scale of 0 if it should not fall).
///
/// Values may be set before the body exists (before its first OnEnable); velocities are
/// world units per second, angles degrees.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// No rotation from contacts or torque.
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Continuous collision against other moving bodies (fast small bodies).
    bool IsBullet() const { return _bullet; }
    void SetBullet(bool bullet);

    /// Kilograms. By default the sum of its colliders' area x density; SetMass fixes it
    /// (> 0) whatever the colliders, UseAutoMass returns to the computed value.
    float Mass() const;
    void SetMass(float mass);
    void UseAutoMass();

    /// World pose of the body (as of the last step or move).
    Vector2 Position() const;
    float Rotation() const;
    /// Moves the body to `position` during the next step: a kinematic body travels
    /// there (pushing what is in the way), a dynamic or static one is placed there.
    void MovePosition(Vector2 position);

    void AddForce(Vector2 force);
    void AddImpulse(Vector2 impulse);

    bool IsAwake() const;
    void WakeUp();

    /// True while the body exists in its scene's physics world (enabled and active).
    bool IsInWorld() const { return _body != nullptr; }
    /// Colliders currently attached to this body.
    const std::vector<Collider2D*>& AttachedColliders() const { return _colliders; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ApplyMass();

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    Vector2 _velocity{};
    float _angularVelocity = 0;
    float _gravityScale = 1;
    bool _fixedRotation = false;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;
    bool _bullet = false;
    float _mass = 0; ///< 0: computed from the colliders

    // Owned by PhysicsWorld while registered.
    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    std::vector<Collider2D*> _colliders;
    int _worldIndex = -1;
    std::optional<Vector2> _moveTarget;
    TransformWatcher _watch{PhysicsWatch::Body}; ///< on its transform while in a world
};

} // namespace Engine
