/*
 * Builds small physics scenes and records what happens in them. Box makes an object with a
 * collider, Body gives it a rigidbody, and a ContactLog added to an object writes its callbacks
 * into a list the test holds. Steps then advances the scene by fixed ticks, so the callbacks
 * arrive while it runs.
 */
#pragma once

// Small scene-building helpers shared by the physics tests.

#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <string>
#include <vector>

namespace PhysicsTestKit {

using namespace Engine;

// One tick is a sixtieth of a second: Steps(scene, 30) simulates half a second.
inline constexpr float Dt = 1.0f / 60.0f;

inline void Steps(Scene& scene, int n) {
    for (int i = 0; i < n; ++i)
        PhysicsWorld::StepScene(scene, Dt);
}

/// Records contact callbacks as "<owner>:<Hook>:<other object>".
struct ContactLog : Component {
    explicit ContactLog(std::vector<std::string>* out) : out(out) {}
    void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other.gameObject().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other.gameObject().Name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("CollisionEnter", c.gameObject->Name());
        // A collision without contact points resets the normal to zero, so a value from an earlier
        // hit never lingers.
        lastNormal = c.contactCount > 0 ? c.contacts[0].normal : Vector2{};
    }
    void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.gameObject->Name()); }
    void Add(const char* hook, const std::string& other) {
        out->push_back(gameObject().Name() + ":" + hook + ":" + other);
    }
    // Borrowed from the test and must outlive this component. Several logs may share one list,
    // which then shows the order of callbacks across objects.
    std::vector<std::string>* out;
    Vector2 lastNormal;
};

inline GameObject& Box(Scene& s, const std::string& name, Vector2 pos, Vector2 size, bool trigger = false,
                       Transform* parent = nullptr) {
    auto& go = s.CreateGameObject(name, parent);
    go.transform().SetPosition(pos);
    auto& c = go.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return go;
}

inline Rigidbody2D& Body(GameObject& go, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                         float gravityScale = 1) {
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetBodyType(type);
    rb.SetGravityScale(gravityScale);
    return rb;
}

} // namespace PhysicsTestKit
