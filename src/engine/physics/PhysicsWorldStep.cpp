// One fixed step: code's changes into the simulation, the simulation, poses back out.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

// ---------------------------------------------------------------------------
// [SECTION] Step
// ---------------------------------------------------------------------------

// Code's changes go in before the simulation and the poses come out after it, so a step
// sees every move made since the last one and the transforms show where the step left
// the bodies; contacts are delivered last, once the poses are consistent.
void PhysicsWorld::Step(float dt) {
    MakeActive();
    Impl& I = *_impl;
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    if (I.colliders.empty() && I.bodies.empty()) {
        Flush();
        return;
    }

    if (I.step == 0)
        MakeHeadroom(I);
    RemoveDestroyed();
    TakeMoves();
    SyncColliders();
    SyncBodies(dt);
    ++I.step;
    I.world.Step(dt, _settings.velocityIterations, _settings.positionIterations);
    WritePoses();
    Flush();
}

// Box2D grows its proxy tree and its small-block pools only when they are full: the first
// collider switched on in play (an oven's flames) would then reach for the heap mid-level.
// Before the first step, as many proxies again as the world holds (and a few) are made on
// a body of their own and dropped, so the tree keeps room for them; our collider list gets
// room for every object of the scene.
void PhysicsWorld::MakeHeadroom(Impl& I) {
    I.colliders.reserve(std::max(I.colliders.size(), _scene.ObjectCount()));
    const int proxies = I.world.GetProxyCount();
    b2BodyDef def;
    def.position.Set(-1e5f, -1e5f);
    b2Body* spare = I.world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.1f;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    for (int i = 0; i < proxies + 16; ++i)
        spare->CreateFixture(&fixture);
    I.world.DestroyBody(spare);
}

// Destroyed this frame (not yet torn down): out of the world now, ends delivered.
void PhysicsWorld::RemoveDestroyed() {
    Impl& I = *_impl;
    // Nothing marked since the last look: nothing of ours can be dying.
    if (_scene.DestroyMarks() == I.seenDestroyMarks)
        return;
    I.seenDestroyMarks = _scene.DestroyMarks();
    I.dyingColliders.clear();
    I.dyingBodies.clear();
    for (Collider2D* c : I.colliders)
        if (Dying(*c))
            I.dyingColliders.push_back(c);
    for (Rigidbody2D* rb : I.bodies)
        if (Dying(*rb))
            I.dyingBodies.push_back(rb);
    if (!I.dyingColliders.empty() || !I.dyingBodies.empty()) {
        I.dispatching = true; // one delivery for all of them, below
        for (Collider2D* c : I.dyingColliders)
            RemoveCollider(*c);
        for (Rigidbody2D* rb : I.dyingBodies)
            RemoveBody(*rb);
        I.dispatching = false;
        Flush();
    }
}

namespace {
// Only the watchers themselves are read: the colliders and bodies are met in the sync.
inline void MarkWatchers(PhysicsWorld::Impl& I, const Transform& t, std::uint8_t changes) {
    for (const TransformWatcher* w = t.FirstWatcher(); w; w = w->next) {
        switch (w->kind) {
        case PhysicsWatch::OnItsBody:
            if (!(changes & kWatchedReshaped))
                break;
            [[fallthrough]];
        case PhysicsWatch::Collider:
            I.dirtyColliders.Set(w->place);
            break;
        case PhysicsWatch::Body:
            if (changes & kWatchedMoved) {
                I.dirtyBodies.Set(w->place);
                I.movedBodies.Set(w->place);
            }
            break;
        }
    }
}
} // namespace

void PhysicsWorld::MarkMoved(const Transform& t, std::uint8_t changes) {
    if (!t.WatchersBelow())
        return;
    MarkWatchers(*_impl, t, changes);
    if (t.WatchersBelow() > t.WatchersHere())
        for (const Transform* child : t.Children())
            MarkMoved(*child, changes);
}

// What code moved since the last step (transforms with colliders or bodies on or below
// them, queued by the transforms themselves) becomes the colliders and bodies to look at,
// in the order the world keeps them, as a full pass would meet them.
void PhysicsWorld::TakeMoves() {
    Impl& I = *_impl;
    _scene.TakeMovedTransforms([&](const Transform& t, std::uint8_t changes) {
        // Most moved transforms carry their watchers themselves, none below.
        if (t.WatchersBelow() == t.WatchersHere())
            MarkWatchers(I, t, changes);
        else
            MarkMoved(t, changes);
    });
    if (I.refilterAll)
        I.dirtyColliders.SetAll(I.colliders.size());
}

// Colliders: layer changes, moves of static colliders, shape changes from scale or
// from moving a collider relative to its body.
void PhysicsWorld::SyncColliders() {
    Impl& I = *_impl;
    // Bodies come and go through AddBody/RemoveBody, which re-attach what they touch; only
    // a change of parents can give a collider another body without telling the world.
    const bool reparented = I.seenHierarchy != Transform::HierarchyVersion();
    I.seenHierarchy = Transform::HierarchyVersion();
    I.dirtyColliders.Take([&](std::size_t place) {
        Collider2D& c = *I.colliders[place];
        int layer = c.gameObject().Layer();
        if (layer != c._layer || I.refilterAll) {
            c._layer = layer;
            for (b2Fixture* f : c._fixtures) {
                b2Filter filter = f->GetFilterData();
                filter.categoryBits = static_cast<uint16>(layer);
                f->SetFilterData(filter);
            }
            WakeAround(c);
        }
        std::uint64_t hv = ChainStamp(c.transform());
        if (hv == c._seenVersion)
            return;
        c._seenVersion = hv;
        Rigidbody2D* rb = reparented ? FindBody(c) : c._rigidbody;
        if (rb != c._rigidbody || (!rb && !c._ownBody)) {
            RebuildCollider(c);
            return;
        }
        Vector2 scale = c.transform().LossyScale();
        if (!rb) {
            Pose pose = WorldPose(c.transform());
            c._ownBody->SetTransform(B2(pose.position), pose.angle);
            if (!(scale == c._builtScale))
                RebuildCollider(c);
            else
                WakeAround(c);
        } else if (ChainStamp(c.transform(), &rb->transform()) != c._builtRelativeVersion ||
                   !(scale == c._builtScale)) {
            RebuildCollider(c);
        }
    });
    I.refilterAll = false;
}

namespace {
// Rare (only bodies below another body get here): kept out of the sync's loop.
[[gnu::noinline]] bool StandsAsWrittenBack(const BodySlot& slot, const Transform& t) {
    return slot.body->GetType() == b2_dynamicBody && ChainStamp(t) == slot.settledChain;
}
} // namespace

// Bodies that code moved (or whose ancestor moved) since the last step. What it reads
// lies beside the list of bodies, so the components stay untouched unless a MovePosition
// waits or a body must be placed; what the write-back needs stays beside them too.
void PhysicsWorld::SyncBodies(float dt) {
    Impl& I = *_impl;
    // The bodies' transforms and simulation state are cold by now (the frame's logic ran
    // in between): ask for all of them before working on the first.
    I.dirtyBodies.ForEach([&](std::size_t place) {
        __builtin_prefetch(I.slots[place].body);
        __builtin_prefetch(I.slots[place].transform);
    });
    // Inlined into the walk over the marks: it runs for every moved body of every step.
    I.dirtyBodies.Take([&](std::size_t place) __attribute__((always_inline)) {
        BodySlot& slot = I.slots[place];
        bool moved = I.movedBodies.Test(place);
        bool targeted = I.targetedBodies.Test(place);
        I.movedBodies.Clear(place);
        I.targetedBodies.Clear(place);
        Rigidbody2D* rb = I.bodies[place];
        bool byMove = targeted && rb->_moveTarget;
        if (!moved && !byMove)
            return;
        b2Body* b = slot.body;
        const Transform& t = *slot.transform;
        bool ownMoved = t.Version() != slot.syncedOwnVersion;
        // A parented dynamic body is queued by every placement of its parent from the
        // simulation, and the write-back put it back where its body is: unless code moved
        // the chain since, there is nothing to follow (re-deriving its pose through the
        // parent would only bring rounding in).
        if (!ownMoved && !byMove && slot.settledChain && StandsAsWrittenBack(slot, t))
            return;
        Pose target{};
        if (moved)
            target = WorldPose(t);
        if (byMove) {
            target.position = *rb->_moveTarget;
            if (!moved)
                target.angle = b->GetAngle();
            rb->_moveTarget.reset();
            ownMoved = true;
        }
        slot.syncedOwnVersion = t.Version();
        Vector2 delta = target.position - V2(b->GetPosition());
        float turn = WrapAngle(target.angle - b->GetAngle());
        if (delta.SqrLength() < 1e-12f && std::fabs(turn) < 1e-7f)
            return;
        // Beyond these a step cannot travel: place the body instead.
        bool reachable =
            delta.Length() <= 0.5f * b2_maxTranslation && std::fabs(turn) <= 0.5f * b2_maxRotation;
        switch (b->GetType()) {
        case b2_kinematicBody:
            if (reachable) {
                slot.steeredStep = I.step + 1;
                slot.carried = false;
                slot.byMove = byMove;
                slot.drivenPosition = target.position;
                slot.drivenAngle = target.angle;
                slot.velocity = b->GetLinearVelocity();
                slot.angularDegrees = b->GetAngularVelocity() * Mathf::Rad2Deg;
                b->SetLinearVelocity(B2(delta / dt));
                b->SetAngularVelocity(turn / dt);
                break;
            }
            b->SetTransform(B2(target.position), target.angle);
            for (Collider2D* c : rb->_colliders)
                WakeAround(*c);
            break;
        case b2_dynamicBody:
            if (!ownMoved && reachable && std::fabs(turn) < 1e-7f) {
                // Carried by a moving parent: travel with it, so a platform under the
                // body adds no friction drift and walls still stop it.
                slot.steeredStep = I.step + 1;
                slot.carried = true;
                slot.velocity = B2(delta / dt);
                b->SetLinearVelocity(b->GetLinearVelocity() + slot.velocity);
            } else {
                b->SetTransform(B2(target.position), target.angle);
            }
            b->SetAwake(true);
            break;
        case b2_staticBody:
            b->SetTransform(B2(target.position), target.angle);
            for (Collider2D* c : rb->_colliders)
                WakeAround(*c);
            break;
        }
    });
}

namespace {
// A dynamic body simulates in world space: placing an ancestor from the simulation must not
// drag it along, so below a placed transform each dynamic body is put back where its body
// is. A body that is itself to be written is placed in its turn and holds what is below it.
void HoldBelow(PhysicsWorld::Impl& I, const Transform& placed) {
    for (const Transform* child : placed.Children()) {
        if (!child->WatchersBelow())
            continue;
        bool waits = false;
        for (const TransformWatcher* w = child->FirstWatcher(); w; w = w->next) {
            if (w->kind != PhysicsWatch::Body)
                continue;
            if (I.writtenBodies.Test(w->place)) {
                waits = true;
                break;
            }
            BodySlot& slot = I.slots[w->place];
            if (slot.body->GetType() != b2_dynamicBody)
                continue; // the others follow their transforms
            Transform& t = I.bodies[w->place]->transform();
            float angle = slot.body->GetAngle();
            t.PlaceFromSimulation(V2(slot.body->GetPosition()), true, angle * Mathf::Rad2Deg);
            slot.lastWritten = V2(slot.body->GetPosition());
            slot.lastWrittenAngle = angle;
            slot.syncedOwnVersion = t.Version();
            slot.settledChain = ChainStamp(t);
        }
        if (!waits && child->WatchersBelow() > child->WatchersHere())
            HoldBelow(I, *child);
    }
}
} // namespace

// Write poses back to transforms, parents before children so a child's world pose
// is set against its parent's new one.
void PhysicsWorld::WritePoses() {
    Impl& I = *_impl;
    I.written.clear();
    // Driven and carried ones get their velocities back (in the order the sync steered
    // them); then what the simulation moved is written back: only awake bodies can have.
    for (std::size_t place = 0; place < I.slots.size(); ++place) {
        BodySlot& slot = I.slots[place];
        b2Body* b = slot.body;
        if (slot.steeredStep == I.step) {
            if (slot.carried) {
                b->SetLinearVelocity(b->GetLinearVelocity() - slot.velocity); // and written back below
            } else {
                // The step took it there by its velocity, up to rounding; placing it again
                // would make the broadphase look for its pairs twice in the next step.
                Vector2 off = V2(b->GetPosition()) - slot.drivenPosition;
                if (off.SqrLength() > 1e-10f ||
                    std::fabs(WrapAngle(b->GetAngle() - slot.drivenAngle)) > 1e-5f)
                    b->SetTransform(B2(slot.drivenPosition), slot.drivenAngle);
                b->SetLinearVelocity(slot.velocity);
                b->SetAngularVelocity(slot.angularDegrees * Mathf::Deg2Rad);
                slot.lastWritten = slot.drivenPosition;
                slot.lastWrittenAngle = slot.drivenAngle;
                // Code already put the transform there, unless the move came from MovePosition.
                if (slot.byMove && slot.transform->Position() != slot.drivenPosition) {
                    I.written.push_back(I.bodies[place]);
                    I.writtenBodies.Set(place);
                }
                continue;
            }
        }
        if (!slot.moving || !b->IsAwake())
            continue;
        if (V2(b->GetPosition()) == slot.lastWritten && b->GetAngle() == slot.lastWrittenAngle)
            continue;
        I.written.push_back(I.bodies[place]);
        I.writtenBodies.Set(place);
    }
    if (!I.written.empty()) {
        auto depth = [](const Rigidbody2D* rb) {
            int d = 0;
            for (const Transform* t = rb->transform().Parent(); t; t = t->Parent())
                ++d;
            return d;
        };
        // Parents first, otherwise in the order found: sorting on (depth, place) keeps that
        // order like a stable sort, without the buffer std::stable_sort allocates.
        std::vector<WrittenBody>& keyed = I.keyed;
        keyed.clear();
        for (std::size_t i = 0; i < I.written.size(); ++i)
            keyed.push_back({depth(I.written[i]), i, I.written[i]});
        std::sort(keyed.begin(), keyed.end(), [](const WrittenBody& x, const WrittenBody& y) {
            return x.depth != y.depth ? x.depth < y.depth : x.place < y.place;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            I.written[i] = keyed[i].rb;
        for (Rigidbody2D* rb : I.written) {
            Transform& t = rb->transform();
            BodySlot& m = I.slots[static_cast<std::size_t>(rb->_worldIndex)];
            b2Vec2 p = rb->_body->GetPosition();
            float angle = rb->_body->GetAngle();
            bool turn =
                angle != m.lastWrittenAngle || std::fabs(t.Rotation() * Mathf::Deg2Rad - angle) > 1e-5f;
            // Not queued as moved by code: the body already stands there. Bodies below
            // it are, since they moved with it.
            t.PlaceFromSimulation(V2(p), turn, angle * Mathf::Rad2Deg);
            m.lastWritten = V2(p);
            m.lastWrittenAngle = angle;
            if (t.Parent() && rb->_body->GetType() == b2_dynamicBody)
                m.settledChain = ChainStamp(t); // its parent is placed by now
            if (t.WatchersBelow() > t.WatchersHere())
                HoldBelow(I, t);
        }
        for (Rigidbody2D* rb : I.written)
            I.slots[static_cast<std::size_t>(rb->_worldIndex)].syncedOwnVersion = rb->transform().Version();
        I.writtenBodies.ClearAll();
    }
}

} // namespace Engine
