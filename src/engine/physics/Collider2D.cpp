/*
 * Keeps a 2D collider's settings in step with its Box2D fixtures. Enabling registers it with its
 * scene's PhysicsWorld, and disabling or destroying it removes it; in between, _world is set and
 * _fixtures holds its shapes. A new offset or trigger flag goes through ShapeChanged to a rebuild
 * by the world, while density, friction and bounciness are written straight into the existing
 * fixtures. Outside a world the setters only store the value.
 */
#include "engine/physics/Collider2D.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>

namespace Engine {

// The subclass part is already gone here, so removal must not need BuildShape.
Collider2D::~Collider2D() {
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    gameObject().scene().GetFeature<PhysicsWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (_world)
        _world->RebuildCollider(*this);
}

void Collider2D::Reject(const char* property, const std::string& what) const {
    throw std::invalid_argument("Collider2D on '" + gameObject().Name() + "': " + property + " " + what);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        Reject("offset", "must be finite");
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger)
        return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    // The negated comparison also catches NaN, which fails every ordering test; isfinite is still
    // needed for infinity.
    if (!(density >= 0) || !std::isfinite(density))
        Reject("density", "must be a finite number >= 0");
    _density = density;
    for (b2Fixture* f : _fixtures)
        f->SetDensity(density);
    // Box2D does not recompute a body's mass when a fixture's density changes, so the body has to
    // be told.
    if (_rigidbody)
        _rigidbody->ApplyMass();
}

void Collider2D::SetFriction(float friction) {
    if (!(friction >= 0) || !std::isfinite(friction))
        Reject("friction", "must be a finite number >= 0");
    _friction = friction;
    for (b2Fixture* f : _fixtures)
        f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    if (!(bounciness >= 0 && bounciness <= 1))
        Reject("bounciness", "must be in 0..1");
    _bounciness = bounciness;
    for (b2Fixture* f : _fixtures)
        f->SetRestitution(bounciness);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!_world || _fixtures.empty() || other._fixtures.empty())
        return false;
    b2Body* body = _fixtures.front()->GetBody();
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D also lists pairs whose bounding boxes overlap while the shapes are still apart.
        if (!c->IsTouching())
            continue;
        auto* a = reinterpret_cast<const Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<const Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        // Box2D decides which fixture is A, and the body may carry other colliders, so both sides
        // are compared in both orders.
        if ((a == this && b == &other) || (a == &other && b == this))
            return true;
    }
    return false;
}

} // namespace Engine
