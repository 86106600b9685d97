#pragma once

// A plain Box2D world holding the same bodies and shapes as a scene's physics world, for
// benchmarks that compare what a frame costs with what the bare simulation of the same
// world costs. No listener, no filter callback: layers become Box2D's own category and
// mask bits. Its moving bodies take, before each step, the velocities that bring them
// where the scene's went (kinematic ones exactly, dynamic ones as near as contacts let
// them), so it keeps touching what the scene's world touches.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace Bench {

class BareWorld {
public:
    BareWorld(const Engine::PhysicsWorld& source, float dt) : _dt(dt) {
        const b2World& from = source.Simulation();
        _world.SetGravity(from.GetGravity());
        const Engine::PhysicsSettings& settings = source.Config();
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            b2Body* copy = _world.CreateBody(&def);
            Engine::Rigidbody2D* rb = nullptr;
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.density = f->GetDensity();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.isSensor = f->IsSensor();
                fixture.filter = Filter(settings, f->GetFilterData().categoryBits);
                copy->CreateFixture(&fixture);
                if (auto* c = reinterpret_cast<Engine::Collider2D*>(
                        const_cast<b2Fixture*>(f)->GetUserData().pointer);
                    c && !rb)
                    rb = c->AttachedRigidbody();
            }
            b2MassData mass;
            b->GetMassData(&mass);
            if (def.type == b2_dynamicBody)
                copy->SetMassData(&mass);
            if (def.type != b2_staticBody && rb)
                _moving.push_back({copy, Engine::Ref<Engine::Rigidbody2D>(rb)});
        }
    }

    /// Steps once after the moving bodies took their velocities; returns the seconds the
    /// step alone took.
    double Step() {
        for (const Mirror& m : _moving) {
            Engine::Rigidbody2D* rb = m.rb.Get();
            if (!rb || !rb->IsInWorld())
                continue;
            b2Vec2 at = m.body->GetPosition();
            Engine::Vector2 to = rb->Position();
            float turn = std::remainder(
                rb->transform().Rotation() * Engine::Mathf::Deg2Rad - m.body->GetAngle(), 2 * b2_pi);
            // Beyond what a step can travel the scene's world places the body; so does this one.
            if (std::hypot(to.x - at.x, to.y - at.y) > 0.5f * b2_maxTranslation) {
                m.body->SetTransform({to.x, to.y}, rb->transform().Rotation() * Engine::Mathf::Deg2Rad);
                continue;
            }
            // Still bodies get no velocity at all, so they fall asleep as the scene's do.
            b2Vec2 v{(to.x - at.x) / _dt, (to.y - at.y) / _dt};
            if (std::fabs(to.x - at.x) < 1e-6f && std::fabs(to.y - at.y) < 1e-6f)
                v = m.body->GetType() == b2_dynamicBody ? m.body->GetLinearVelocity() : b2Vec2{0, 0};
            m.body->SetLinearVelocity(v);
            if (m.body->GetType() == b2_dynamicBody && !(rb->Velocity() == Engine::Vector2{}))
                m.body->SetAwake(true); // awake while the scene's is
            if (!m.body->IsFixedRotation())
                m.body->SetAngularVelocity(std::fabs(turn) < 1e-6f ? 0.0f : turn / _dt);
        }
        auto t0 = std::chrono::steady_clock::now();
        _world.Step(_dt, 8, 3);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    int BodyCount() const { return _world.GetBodyCount(); }
    int ContactCount() const { return _world.GetContactCount(); }

private:
    // Our fixtures carry their layer index in the category: as bits, with the layers it
    // meets as the mask (layers past the 16 Box2D has meet everything).
    static b2Filter Filter(const Engine::PhysicsSettings& settings, int layer) {
        b2Filter filter;
        if (layer >= 16)
            return filter;
        filter.categoryBits = static_cast<uint16>(1u << layer);
        filter.maskBits = 0;
        for (int other = 0; other < 16; ++other)
            if (settings.LayersCollide(layer, other))
                filter.maskBits = static_cast<uint16>(filter.maskBits | (1u << other));
        return filter;
    }

    struct Mirror {
        b2Body* body;
        Engine::Ref<Engine::Rigidbody2D> rb;
    };
    b2World _world{b2Vec2(0, -9.81f)};
    float _dt;
    std::vector<Mirror> _moving;
};

} // namespace Bench
