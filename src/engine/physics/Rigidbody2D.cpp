/*
 * Holds a body's settings as plain members and mirrors them into a Box2D body whenever one exists.
 * Enabling registers the component with the scene's PhysicsWorld; disabling or destroying it takes
 * it out again. Setters check their input first, then store it, then pass it on, so they also work
 * with no body. Getters for pose and velocity prefer the live body. Angles are degrees here and
 * radians in Box2D, converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {
b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

// NaN and infinities fail isfinite whatever the bound. The message names a bound only if one was
// given: a drag of -0.1 against min 0 throws with "must be finite and >= 0.000000".
void CheckFinite(const Rigidbody2D& rb, const char* what, float v, float min = -INFINITY) {
    if (!std::isfinite(v) || v < min)
        throw std::invalid_argument("Rigidbody2D on '" + rb.gameObject().Name() + "': " + what +
                                    " must be finite" +
                                    (min > -INFINITY ? " and >= " + std::to_string(min) : std::string()));
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (_world)
        _world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    gameObject().scene().GetFeature<PhysicsWorld>().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (_world)
        _world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _type)
        return;
    _type = type;
    if (!_body)
        return;
    // Changing the type ends the contacts the body had; they begin again at the next step.
    _body->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
    _world->ListMoving(*this);
    // SetType makes Box2D recompute the mass from the fixtures, so a mass fixed by SetMass has to
    // be applied again.
    ApplyMass();
}

Vector2 Rigidbody2D::Velocity() const {
    return _body ? V2(_body->GetLinearVelocity()) : _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    CheckFinite(*this, "velocity", velocity.x);
    CheckFinite(*this, "velocity", velocity.y);
    // Both components have passed by now, so a throw leaves the old velocity whole.
    _velocity = velocity;
    if (_body)
        _body->SetLinearVelocity(B2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return _body ? _body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    CheckFinite(*this, "angular velocity", degreesPerSecond);
    _angularVelocity = degreesPerSecond;
    if (_body)
        _body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    CheckFinite(*this, "gravity scale", scale);
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // Box2D does not integrate a sleeping body, so a new scale would show no effect until
        // something woke it.
        _body->SetAwake(true);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    if (_body)
        _body->SetFixedRotation(fixed);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    CheckFinite(*this, "linear drag", drag, 0);
    _linearDrag = drag;
    if (_body)
        _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    CheckFinite(*this, "angular drag", drag, 0);
    _angularDrag = drag;
    if (_body)
        _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetBullet(bool bullet) {
    _bullet = bullet;
    if (_body)
        _body->SetBullet(bullet);
}

// Without a body, a dynamic one in automatic mode reads 0, as its colliders' mass is not summed
// here.
float Rigidbody2D::Mass() const {
    if (_body && _type == RigidbodyType2D::Dynamic)
        return _body->GetMass();
    return _type == RigidbodyType2D::Dynamic ? _mass : 0;
}

void Rigidbody2D::SetMass(float mass) {
    // Zero is refused because a stored 0 means "compute from the colliders".
    if (!std::isfinite(mass) || mass <= 0)
        throw std::invalid_argument("Rigidbody2D on '" + gameObject().Name() +
                                    "': mass must be a finite number > 0");
    _mass = mass;
    ApplyMass();
}

void Rigidbody2D::UseAutoMass() {
    _mass = 0;
    ApplyMass();
}

Vector2 Rigidbody2D::Position() const {
    return _body ? V2(_body->GetPosition()) : transform().Position();
}

float Rigidbody2D::Rotation() const {
    return _body ? _body->GetAngle() * Mathf::Rad2Deg : transform().Rotation();
}

void Rigidbody2D::MovePosition(Vector2 position) {
    CheckFinite(*this, "move target", position.x);
    CheckFinite(*this, "move target", position.y);
    // A second call before the step replaces the first target; SyncBodies clears it once taken.
    _moveTarget = position;
    if (_world)
        _world->MarkDirty(*this);
}

void Rigidbody2D::AddForce(Vector2 force) {
    if (_body)
        _body->ApplyForceToCenter(B2(force), true);
}

// Changes the velocity at once: 6 on a mass of 2 adds 3 units per second. Without a body it is
// dropped, not kept for later.
void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (_body)
        _body->ApplyLinearImpulseToCenter(B2(impulse), true);
}

bool Rigidbody2D::IsAwake() const {
    return _body && _body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (_body)
        _body->SetAwake(true);
}

} // namespace Engine
