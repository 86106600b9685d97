// Contact begins and ends, delivered after the simulation has run.
#include "engine/physics/PhysicsWorld.h"

#include "engine/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/internal/WorldImpl.h"

namespace Engine {

using namespace PhysicsDetail;

// ---------------------------------------------------------------------------
// [SECTION] Contact delivery
// ---------------------------------------------------------------------------

namespace {

// Runs `call` on the components of the collider's object, then on those of its rigidbody's object
// if that is a different one. An std::exception from one handler is logged and the next component
// still gets its call.
template <class Fn> void ToSide(Collider2D& own, Fn&& call) {
    auto deliver = [&](GameObject& go) {
        const auto& comps = go.Components();
        // Components added by a handler are not called for this contact; the size is checked again
        // in the loop because the list may also shrink.
        std::size_t n = comps.size();
        for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsDestroyPending() || !c->IsActiveAndEnabled())
                continue;
            try {
                call(*c);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    };
    GameObject& go = own.gameObject();
    Rigidbody2D* rb = own.AttachedRigidbody();
    // Looked up before the first handler runs, so a handler that detaches the collider does not
    // change who else is told.
    GameObject* body = rb ? &rb->gameObject() : nullptr;
    deliver(go);
    if (body && body != &go)
        deliver(*body);
}

// Asked before a begin only: ends go out without it, so a collider being disabled or destroyed
// still gets its exit.
bool Live(const Collider2D& c) {
    if (Dying(c) || !c.IsActiveAndEnabled())
        return false;
    const Rigidbody2D* rb = c.AttachedRigidbody();
    return !rb || !rb->IsDestroyPending();
}

// Describes the contact as `own` sees it. Ends pass a null `begin` and leave the contact points
// and velocity at their defaults.
Collision2D MakeCollision(Collider2D& own, Collider2D& other, const RawContact* begin, bool ownIsA) {
    Collision2D col;
    col.collider = &other;
    col.ownCollider = &own;
    col.rigidbody = other.AttachedRigidbody();
    col.gameObject = &other.gameObject();
    if (begin) {
        // Each side gets a normal pointing towards itself: a raw (1, 0) reaches a as (-1, 0) and b
        // as (1, 0). The relative velocity is turned the other way round: a gets it unchanged, b
        // negated.
        float sign = ownIsA ? -1.0f : 1.0f; // the raw normal points from a to b
        col.relativeVelocity = V2(begin->relative) * (ownIsA ? 1.0f : -1.0f);
        col.contactCount = begin->count;
        for (int i = 0; i < begin->count; ++i)
            col.contacts[i] = {V2(begin->points[i]), V2(begin->normal) * sign, begin->separations[i]};
    }
    return col;
}

void DeliverBegin(Pair& p) {
    Collider2D& a = *p.a;
    Collider2D& b = *p.b;
    if (p.trigger) {
        ToSide(a, [&](Component& c) { c.OnTriggerEnter2D(b); });
        ToSide(b, [&](Component& c) { c.OnTriggerEnter2D(a); });
    } else {
        RawContact begin = p.begin; // a handler may start another delivery
        Collision2D ca = MakeCollision(a, b, &begin, true);
        ToSide(a, [&](Component& c) { c.OnCollisionEnter2D(ca); });
        // Built after a's handlers have run, so it names the rigidbody that a is attached to by
        // then.
        Collision2D cb = MakeCollision(b, a, &begin, false);
        ToSide(b, [&](Component& c) { c.OnCollisionEnter2D(cb); });
    }
}

// `trigger` is the kind the begin was delivered as, so an enter is answered by the matching exit
// even if a collider's trigger setting has changed since.
void DeliverEnd(Pair& p, bool trigger) {
    Collider2D& a = *p.a;
    Collider2D& b = *p.b;
    if (trigger) {
        ToSide(a, [&](Component& c) { c.OnTriggerExit2D(b); });
        ToSide(b, [&](Component& c) { c.OnTriggerExit2D(a); });
    } else {
        Collision2D ca = MakeCollision(a, b, nullptr, true);
        ToSide(a, [&](Component& c) { c.OnCollisionExit2D(ca); });
        Collision2D cb = MakeCollision(b, a, nullptr, false);
        ToSide(b, [&](Component& c) { c.OnCollisionExit2D(cb); });
    }
}

} // namespace

// Turns the raw contact records into one net change a pair, then calls the handlers. A call from
// inside a handler returns at once; what it queued is picked up by the next round of the outer
// loop.
void PhysicsWorld::Flush() {
    Impl& I = *_impl;
    if (I.dispatching)
        return;
    I.dispatching = true;
    while (!I.raw.empty()) {
        I.batch.clear();
        std::swap(I.batch, I.raw);
        for (const RawContact& r : I.batch) {
            // The collider made first is side a: delivery order is the same in every run.
            bool swap = r.b->GetInstanceID() > r.a->GetInstanceID();
            // The collider with the larger instance ID takes side a, so reports of (x, y) and (y,
            // x) meet in one Pair.
            PairKey key{swap ? r.b : r.a, swap ? r.a : r.b};
            auto it = I.pairs.find(key);
            if (it == I.pairs.end()) {
                if (I.sparePairs.empty()) {
                    it = I.pairs.emplace(key, Pair{}).first;
                } else {
                    // Reuses the map node of a finished pair to save an allocation. The key can be
                    // changed only while the node is outside the map, and the fresh Pair{} wipes
                    // the old counts and flags.
                    auto node = std::move(I.sparePairs.back());
                    I.sparePairs.pop_back();
                    node.key() = key;
                    node.mapped() = Pair{};
                    it = I.pairs.insert(std::move(node)).position;
                }
            }
            Pair& p = it->second;
            if (!p.a) {
                p.a = const_cast<Collider2D*>(key.a);
                p.b = const_cast<Collider2D*>(key.b);
            }
            // Lists a pair once a batch, however many records it has. The pointer stays good
            // because map elements do not move when others are inserted.
            if (!p.queued) {
                p.queued = true;
                I.changed.push_back(&p);
            }
            // Colliders with several fixtures can touch in several contacts at once: two begins
            // and one end leave 1, which is still touching.
            p.touching += r.begin ? 1 : -1;
            if (r.begin) {
                p.begin = r;
                // The record's sides were swapped for the key, so its directions are turned to run
                // from a to b again.
                if (swap) {
                    std::swap(p.begin.a, p.begin.b);
                    p.begin.normal = -p.begin.normal;
                    p.begin.relative = -p.begin.relative;
                }
            }
        }
        // Net change of each pair over the batch: an end and a new begin of the same
        // pair within one step (a rebuilt shape) report nothing.
        for (std::size_t i = 0; i < I.changed.size(); ++i) {
            Pair& p = *I.changed[i];
            p.queued = false;
            bool touching = p.touching > 0;
            bool trigger = p.a->IsTrigger() || p.b->IsTrigger();
            // A pair whose trigger setting changed while touching gets an exit of the old kind
            // here and an enter of the new kind below.
            if (p.delivered && (!touching || trigger != p.trigger)) {
                p.delivered = false;
                DeliverEnd(p, p.trigger);
            }
            // Checked after the end handlers, which may have disabled or destroyed a side. A begin
            // held back leaves `delivered` false, so no exit follows it either.
            if (!p.delivered && touching && Live(*p.a) && Live(*p.b)) {
                p.delivered = true;
                p.trigger = trigger;
                DeliverBegin(p);
            }
        }
        // Finished pairs leave the map only after all handlers have run, since `changed` points
        // into it. One that still touches but was never delivered stays, as its count is needed
        // for the ends to come.
        for (Pair* p : I.changed)
            if (p->touching <= 0 && !p->delivered)
                I.sparePairs.push_back(I.pairs.extract(PairKey{p->a, p->b}));
        I.changed.clear();
    }
    I.dispatching = false;
}

} // namespace Engine
