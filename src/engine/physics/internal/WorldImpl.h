#pragma once

// State and helpers shared by the physics world's source files. Nothing outside
// src/engine/physics includes this.

#include "engine/ComponentCast.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PolygonShapes.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Engine::PhysicsDetail {

inline b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
inline Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline float WrapAngle(float radians) {
    while (radians > b2_pi)
        radians -= 2 * b2_pi;
    while (radians < -b2_pi)
        radians += 2 * b2_pi;
    return radians;
}

// A fingerprint of a transform chain from `t` up to (not including) `stop`: which
// transforms it passes and their versions. Unlike a sum of versions it also changes
// when an object moves under a parent whose version happens to balance the change.
inline std::uint64_t ChainStamp(const Transform& t, const Transform* stop = nullptr) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (const Transform* p = &t; p && p != stop; p = p->Parent()) {
        h ^= reinterpret_cast<std::uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= p->Version() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline bool Dying(const Component& c) {
    return c.IsDestroyPending() || c.gameObject().IsDestroyPending();
}

struct Pose {
    Vector2 position;
    float angle; ///< radians
};
inline Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation() * Mathf::Deg2Rad};
}

// The nearest body in the world on the object or an ancestor.
inline Rigidbody2D* FindBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        for (const auto& comp : t->gameObject().Components())
            if (auto* rb = ComponentCast<Rigidbody2D>(comp.get());
                rb && rb->IsInWorld() && !rb->IsDestroyPending())
                return rb;
    return nullptr;
}

struct WakeQuery final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody)
            f->GetBody()->SetAwake(true);
        return true;
    }
};

struct RawContact {
    Collider2D* a;
    Collider2D* b;
    bool begin;
    int count = 0;
    b2Vec2 points[2]{};
    float separations[2]{};
    b2Vec2 normal{0, 0};   ///< from a towards b
    b2Vec2 relative{0, 0}; ///< velocity of b minus a
};

struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const {
        auto h = std::hash<const void*>{};
        return h(k.a) * 31u ^ h(k.b);
    }
};
struct Pair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    int touching = 0;       ///< fixture contacts of the two colliders that touch
    bool delivered = false; ///< a begin went out and its end has not
    bool trigger = false;   ///< kind of the delivered begin
    bool queued = false;
    RawContact begin{}; ///< the latest begin, oriented a -> b
};

// One mark per place in a list of the world (colliders, bodies): marked ones are visited
// in the list's order without a sort, and the unmarked are not touched at all.
struct PlaceMarks {
    std::vector<std::uint64_t> words;

    void Fit(std::size_t places) {
        if (words.size() * 64 < places)
            words.resize(places / 64 + 1, 0); // grows with the list, at scene build
    }
    void Set(std::size_t i) { words[i / 64] |= 1ull << (i % 64); }
    void Clear(std::size_t i) { words[i / 64] &= ~(1ull << (i % 64)); }
    bool Test(std::size_t i) const { return (words[i / 64] >> (i % 64)) & 1u; }
    /// The entry at `to` left and the list moved its last one, at `from`, into its place.
    void Moved(std::size_t from, std::size_t to) {
        if (from == to) {
            Clear(to);
            return;
        }
        bool marked = Test(from);
        Clear(from);
        if (marked)
            Set(to);
        else
            Clear(to);
    }
    void ClearAll() { std::fill(words.begin(), words.end(), 0); }
    void SetAll(std::size_t places) {
        for (std::size_t i = 0; i < places; ++i)
            Set(i);
    }
    /// Calls fn(place) for each mark in order, leaving them.
    template <class Fn> void ForEach(Fn&& fn) const {
        for (std::size_t w = 0; w < words.size(); ++w)
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                fn(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
    }
    /// Calls fn(place) for each mark in order, clearing them; marks made by fn wait.
    template <class Fn> void Take(Fn&& fn) {
        for (std::size_t w = 0; w < words.size(); ++w) {
            std::uint64_t bits = words[w];
            words[w] = 0;
            while (bits) {
                fn(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                bits &= bits - 1;
            }
        }
    }
};

// A body the write-back places, keyed for placing parents first.
struct WrittenBody {
    int depth;
    std::size_t place;
    Rigidbody2D* rb;
};

// What the sync and the write-back keep of a body, by its place in the world's list of
// bodies: they meet the bodies code or the simulation moved without touching their
// components. Moved along with the list.
struct BodySlot {
    b2Body* body;
    const Transform* transform;
    std::uint64_t syncedOwnVersion = 0; ///< its transform's own Version after the last sync
    std::uint64_t steeredStep = 0;      ///< the step that drove or carried it
    Vector2 lastWritten{};              ///< the pose last written to its transform
    float lastWrittenAngle = 0;         ///< radians
    bool moving = false;                ///< not static: the write-back looks at it
    // What the write-back of `steeredStep` puts back: a kinematic body driven to a pose
    // set by code gets code's velocities again; a dynamic one carried by a moving
    // ancestor loses the carry.
    bool carried = false;
    bool byMove = false; ///< the target came from MovePosition, not from its transform
    Vector2 drivenPosition{};
    float drivenAngle = 0;    ///< radians
    b2Vec2 velocity{0, 0};    ///< code's velocity of a driven body, or the carry
    float angularDegrees = 0; ///< code's angular velocity of a driven body
    /// ChainStamp of a parented dynamic body's transform as the write-back left it: the
    /// chain moved again only if code moved it since.
    std::uint64_t settledChain = 0;
};

} // namespace Engine::PhysicsDetail

namespace Engine {

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(b2Vec2 gravity) : world(gravity) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Contacts begin and end all through play: room for a busy level's worth is
        // made with the world, so the first crowded moment makes no heap calls.
        constexpr std::size_t Room = 64;
        raw.reserve(Room);
        batch.reserve(Room);
        changed.reserve(Room);
        pairs.reserve(Room);
        sparePairs.reserve(Room);
        for (std::size_t i = 0; i < Room; ++i) {
            auto* dummy = reinterpret_cast<const Collider2D*>(i + 1);
            pairs.emplace(PhysicsDetail::PairKey{dummy, dummy}, PhysicsDetail::Pair{});
        }
        for (std::size_t i = 0; i < Room; ++i) {
            auto* dummy = reinterpret_cast<const Collider2D*>(i + 1);
            sparePairs.push_back(pairs.extract(PhysicsDetail::PairKey{dummy, dummy}));
        }
    }

    const PhysicsSettings* settings = nullptr;
    b2World world;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<PhysicsDetail::RawContact> raw;
    std::vector<PhysicsDetail::RawContact> batch;
    using PairMap = std::unordered_map<PhysicsDetail::PairKey, PhysicsDetail::Pair, PhysicsDetail::PairHash>;
    PairMap pairs;
    /// Nodes of pairs that stopped touching, kept for the next new pair: contacts begin
    /// and end all through play, and each new map node would be a heap call.
    std::vector<PairMap::node_type> sparePairs;
    std::vector<PhysicsDetail::Pair*> changed;
    std::vector<Collider2D*> dyingColliders;
    std::vector<Rigidbody2D*> dyingBodies;
    std::vector<Rigidbody2D*> written;
    std::vector<PhysicsDetail::WrittenBody> keyed;
    PhysicsDetail::PolygonScratch polygons; ///< shapes are rebuilt in these
    // Pushed, not polled: what moved since the last step, and what the step may move.
    PhysicsDetail::PlaceMarks dirtyColliders;   ///< by place in `colliders`: to look at before the next step
    PhysicsDetail::PlaceMarks dirtyBodies;      ///< by place in `bodies`
    PhysicsDetail::PlaceMarks movedBodies;      ///< by place in `bodies`: its transform chain moved
    PhysicsDetail::PlaceMarks targetedBodies;   ///< by place in `bodies`: a MovePosition waits
    PhysicsDetail::PlaceMarks writtenBodies;    ///< by place in `bodies`: in `written`, during the write-back
    std::vector<PhysicsDetail::BodySlot> slots; ///< beside `bodies`, place for place
                                                ///< bodies steered during this step, in sync order
    std::uint64_t step = 0;
    bool dispatching = false;
    bool refilterAll = false;
    std::uint64_t seenHierarchy = ~0ull;    ///< Transform::HierarchyVersion() at the last collider sync
    std::uint64_t seenDestroyMarks = ~0ull; ///< Scene::DestroyMarks() at the last look for dying ones

    // The fixture filter's category holds the collider's layer index (0..31).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return settings->LayersCollide(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

    // Inside the simulation: only write down what happened.
    void Record(b2Contact* contact, bool begin) {
        PhysicsDetail::RawContact r;
        r.a = PhysicsDetail::ColliderOf(contact->GetFixtureA());
        r.b = PhysicsDetail::ColliderOf(contact->GetFixtureB());
        r.begin = begin;
        if (begin && !contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            r.count = std::min(contact->GetManifold()->pointCount, 2);
            r.normal = wm.normal;
            b2Body* ba = contact->GetFixtureA()->GetBody();
            b2Body* bb = contact->GetFixtureB()->GetBody();
            for (int i = 0; i < r.count; ++i) {
                r.points[i] = wm.points[i];
                r.separations[i] = wm.separations[i];
            }
            b2Vec2 at = r.count > 0 ? wm.points[0] : ba->GetPosition();
            r.relative = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
        }
        raw.push_back(r);
    }
};

} // namespace Engine
