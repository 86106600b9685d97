/*
 * Keeps the Box2D side of a scene's colliders and bodies in step with the scene's objects, and
 * tracks which living world is the active one. Registered objects sit in unordered lists inside
 * Impl; an object's _worldIndex and _watch.place both name its place there, so code that reorders
 * a list has to update the two together. Adding a collider, or adding or removing a body above it,
 * leads to RebuildCollider, which finds the owning body and makes the fixtures. Box2D reworks a
 * body's mass when its fixtures change, so ApplyMass follows such changes. Removals queue contact
 * ends and call Flush last, because handlers may run there and must find the lists consistent.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/physics/internal/FixtureBuilder.h"
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

namespace {
// Null only while no world lives: the first world made fills it, and a dying active world hands it
// on.
PhysicsWorld* s_active = nullptr;
std::vector<PhysicsWorld*> s_worlds; ///< every living world, oldest first
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] World
// ---------------------------------------------------------------------------

namespace {
// Bad physics settings are reported once and the defaults used: a scene without a
// physics world would fail at every collider instead.
PhysicsSettings SettingsOrDefaults() {
    try {
        return PhysicsSettings::FromSettings();
    } catch (const ContentError& e) {
        // Holds just the latest message, so the same error from scene after scene is logged once,
        // while a different one is logged again.
        static std::string reported;
        if (reported != e.what()) {
            reported = e.what();
            Log::Error(reported + "; using the default physics settings");
        }
        return PhysicsSettings{};
    }
}
} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _settings(SettingsOrDefaults()) {
    _impl = std::make_unique<Impl>(B2(_settings.gravity));
    // Impl points at this world's own copy of the settings, so changes made later through
    // SetGravity or SetLayersCollide are seen there too.
    _impl->settings = &_settings;
    s_worlds.push_back(this);
    // A world made while another is active does not take over; that needs MakeActive or the end of
    // the active one.
    if (!s_active)
        s_active = this;
}

// Cuts the links from surviving objects to this world. Fixtures and bodies are not destroyed one
// by one, since they go with the b2World inside _impl; the pointers to them are cleared here
// because they would dangle afterwards.
PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave first; anything still registered just forgets the world.
    for (Collider2D* c : _impl->colliders) {
        c->transform().RemoveWatcher(c->_watch);
        c->_world = nullptr;
        c->_rigidbody = nullptr;
        c->_watch.kind = PhysicsWatch::Collider;
        c->_ownBody = nullptr;
        c->_fixtures.clear();
    }
    for (Rigidbody2D* rb : _impl->bodies) {
        rb->transform().RemoveWatcher(rb->_watch);
        rb->_world = nullptr;
        rb->_body = nullptr;
        rb->_colliders.clear();
    }
    _impl->world.SetContactListener(nullptr);
    // Has to come before the successor is picked, or back() could return the world being
    // destroyed.
    std::erase(s_worlds, this);
    // A scene loaded behind this one takes over at once, before its first step.
    if (s_active == this)
        s_active = s_worlds.empty() ? nullptr : s_worlds.back();
}

PhysicsWorld* PhysicsWorld::Active() {
    return s_active;
}
void PhysicsWorld::MakeActive() {
    s_active = this;
}

double PhysicsWorld::LastSimulationSeconds() const {
    // Box2D's profile counts in milliseconds: a step of 2.5 gives 0.0025 seconds.
    return _impl->world.GetProfile().step / 1000.0;
}

std::uint64_t PhysicsWorld::StepCount() const {
    return _impl->step;
}

const b2World& PhysicsWorld::Simulation() const {
    return _impl->world;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}
int PhysicsWorld::ContactPairCount() const {
    int n = 0;
    // Pairs that touch but whose begin was held back, for example because one collider was
    // disabled, are in the map too and are left out here.
    for (auto& [key, pair] : _impl->pairs)
        n += pair.delivered ? 1 : 0;
    return n;
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    _settings.gravity = gravity;
    // Config() reads the settings and the simulation has its own value, so both are set.
    _impl->world.SetGravity(B2(gravity));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    _settings.SetLayersCollide(a, b, collide);
    _impl->refilterAll = true;
}

// The living worlds are few (one a loaded scene), so looking among them costs less each
// step than a search of the scene's features by type; a scene has at most one.
void PhysicsWorld::StepScene(Scene& scene, float dt) {
    for (PhysicsWorld* world : s_worlds)
        if (&world->_scene == &scene) {
            world->Step(dt);
            // Leaves the loop at once: Step delivers callbacks, and a world made or destroyed by
            // one changes s_worlds under the iterator.
            return;
        }
}

// Appends the collider to the list and builds its shapes. A second call for a registered collider
// does nothing. RebuildCollider comes last because it ignores a collider whose _world is not yet
// this one.
void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._world)
        return;
    c._world = this;
    c._worldIndex = static_cast<int>(_impl->colliders.size());
    c._watch.place = static_cast<std::uint32_t>(c._worldIndex);
    _impl->colliders.push_back(&c);
    _impl->dirtyColliders.Fit(_impl->colliders.size());
    c.transform().AddWatcher(c._watch);
    RebuildCollider(c);
}

// Takes the collider out of the simulation, then out of the list by moving the last entry into its
// place: removing index 1 of 4 puts the collider from index 3 at index 1. Does nothing for a
// collider of another world or of none.
void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c._world != this)
        return;
    // Detach: fixtures go (their touching contacts end), then the collider's own body.
    for (b2Fixture* f : c._fixtures)
        f->GetBody()->DestroyFixture(f);
    c._fixtures.clear();
    if (c._ownBody)
        _impl->world.DestroyBody(c._ownBody);
    c._ownBody = nullptr;
    if (Rigidbody2D* rb = c._rigidbody) {
        std::erase(rb->_colliders, &c);
        // The body lives on with fewer fixtures, so its configured mass has to be put back.
        rb->ApplyMass();
    }
    c._rigidbody = nullptr;
    c._watch.kind = PhysicsWatch::Collider;
    c.transform().RemoveWatcher(c._watch);
    auto& list = _impl->colliders;
    auto i = static_cast<std::size_t>(c._worldIndex);
    // Carries the last entry's mark over to its new place, so it must run while size() still
    // counts that entry.
    _impl->dirtyColliders.Moved(list.size() - 1, i);
    list[i] = list.back();
    list[i]->_worldIndex = static_cast<int>(i);
    list[i]->_watch.place = static_cast<std::uint32_t>(i);
    list.pop_back();
    // Set after the swap, because when c is itself the last entry, the lines above write its old
    // index back into it.
    c._worldIndex = -1;
    c._world = nullptr;
    Flush();
    // Drops the pairs that still point at c. During a delivery they must stay, as the running
    // Flush holds pointers to them; it handles the queued ends and takes finished pairs out
    // itself.
    if (!_impl->dispatching)
        std::erase_if(_impl->pairs, [&](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
}

// (Re)attaches a registered collider: finds its body, makes its shapes. Ends of what
// the old shapes touched are queued; the new shapes begin at the next step, and a pair
// that ends and begins again within one step is not reported.
void PhysicsWorld::RebuildCollider(Collider2D& c) {
    if (c._world != this)
        return;
    for (b2Fixture* f : c._fixtures)
        f->GetBody()->DestroyFixture(f);
    c._fixtures.clear();

    Rigidbody2D* rb = FindBody(c);
    // The collider changes owner: it leaves the old body's list, and that body's mass is set again
    // without it.
    if (rb != c._rigidbody) {
        if (Rigidbody2D* old = c._rigidbody) {
            std::erase(old->_colliders, &c);
            old->ApplyMass();
        }
        c._rigidbody = rb;
        if (rb)
            rb->_colliders.push_back(&c);
    }
    // Shapes are built relative to this pose: the rigidbody's when there is one, else the
    // collider's own.
    Pose bodyPose = WorldPose(rb ? rb->transform() : c.transform());
    b2Body* body = rb ? rb->_body : nullptr;
    // A collider has a static body of its own only while no rigidbody owns it.
    if (rb && c._ownBody) {
        _impl->world.DestroyBody(c._ownBody);
        c._ownBody = nullptr;
    }
    if (!rb) {
        if (!c._ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            c._ownBody = _impl->world.CreateBody(&def);
        }
        c._ownBody->SetTransform(B2(bodyPose.position), bodyPose.angle);
        body = c._ownBody;
    }

    c._layer = c.gameObject().Layer();
    // OnItsBody needs both components on the same game object; a collider on a child of the body
    // stays of the Collider kind.
    c._watch.kind =
        rb && &rb->gameObject() == &c.gameObject() ? PhysicsWatch::OnItsBody : PhysicsWatch::Collider;
    // Records the transform state these shapes are built from: the whole chain, the part up to the
    // body (0 without one), and the scale.
    c._seenVersion = ChainStamp(c.transform());
    c._builtRelativeVersion = rb ? ChainStamp(c.transform(), &rb->transform()) : 0;
    c._builtScale = c.transform().LossyScale();

    b2FixtureDef def;
    def.density = c._density;
    def.friction = c._friction;
    def.restitution = c._bounciness;
    def.isSensor = c._isTrigger;
    // The layer number is stored as it stands, not as a shifted bit: layer 3 gives 3, not 8.
    // Whatever reads this filter has to take it as a number.
    def.filter.categoryBits = static_cast<uint16>(c._layer);
    def.filter.maskBits = 0xffff;
    // The way back from a fixture to its collider, which queries and contact reports depend on.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    FixtureBuilder builder(c, c.transform(), body, bodyPose.position, bodyPose.angle, def, c._fixtures,
                           _impl->polygons);
    c.BuildShape(builder);
    // Warns once for a run of failed builds; a build that yields a fixture arms the warning again.
    if (c._fixtures.empty() && !c._warnedDegenerate) {
        c._warnedDegenerate = true;
        Log::Warning("Collider on '" + c.gameObject().Name() + "' has no usable shape" +
                     (builder.TooLarge()
                          ? " (larger than the physics can take: check its size, scale and offset)"
                      : builder.SelfCrossing() ? " (its outline crosses itself)"
                                               : " (zero size or scale)") +
                     "; it touches nothing");
    } else if (!c._fixtures.empty()) {
        c._warnedDegenerate = false;
    }
    if (c._rigidbody)
        c._rigidbody->ApplyMass();
    WakeAround(c);
}

// Sleeping bodies are not tested against shapes that appear or move next to them
// without a velocity of their own: wake whatever could be touched.
void PhysicsWorld::WakeAround(Collider2D& c) {
    WakeQuery wake;
    for (b2Fixture* f : c._fixtures) {
        if (f->GetBody()->GetType() == b2_dynamicBody)
            f->GetBody()->SetAwake(true);
        // A shape such as a chain has several children, each with its own box, so each one is
        // queried.
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            _impl->world.QueryAABB(&wake, f->GetAABB(i));
    }
}

// ---------------------------------------------------------------------------
// [SECTION] What the next step looks at
// ---------------------------------------------------------------------------

void PhysicsWorld::MarkDirty(Rigidbody2D& rb) {
    // Uses _worldIndex as the bit to set, so the body must be registered.
    _impl->dirtyBodies.Set(static_cast<std::size_t>(rb._worldIndex));
    _impl->targetedBodies.Set(static_cast<std::size_t>(rb._worldIndex));
}

// Only non-static bodies can be moved by a step; the write-back visits just those.
void PhysicsWorld::ListMoving(Rigidbody2D& rb) {
    // Reads the type from the Box2D body and writes to the slot, so both must exist first; a
    // change of type calls for another call.
    _impl->slots[static_cast<std::size_t>(rb._worldIndex)].moving = rb._body->GetType() != b2_staticBody;
}

// ---------------------------------------------------------------------------
// [SECTION] Bodies
// ---------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    // Registers the body, creates its Box2D body from the component's fields, then takes over the
    // colliders that belong to it.
    if (rb._world)
        return;
    rb._world = this;
    rb._worldIndex = static_cast<int>(_impl->bodies.size());
    rb._watch.place = static_cast<std::uint32_t>(rb._worldIndex);
    _impl->bodies.push_back(&rb);
    _impl->dirtyBodies.Fit(_impl->bodies.size());
    _impl->movedBodies.Fit(_impl->bodies.size());
    _impl->targetedBodies.Fit(_impl->bodies.size());
    _impl->writtenBodies.Fit(_impl->bodies.size());
    // Room for one entry a body is set aside now, so filling these lists up to that size does not
    // allocate.
    _impl->written.reserve(_impl->bodies.size());
    _impl->keyed.reserve(_impl->bodies.size());

    Pose pose = WorldPose(rb.transform());
    b2BodyDef def;
    def.type = rb._type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb._type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    def.position = B2(pose.position);
    def.angle = pose.angle;
    // Velocities come from the component, where RemoveBody saves them, so a body that leaves and
    // returns keeps its motion.
    def.linearVelocity = B2(rb._velocity);
    def.angularVelocity = rb._angularVelocity * Mathf::Deg2Rad;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._fixedRotation;
    def.linearDamping = rb._linearDrag;
    def.angularDamping = rb._angularDrag;
    def.bullet = rb._bullet;
    rb._body = _impl->world.CreateBody(&def);
    // slots runs parallel to bodies: the same index must mean the same body in both.
    _impl->slots.push_back(
        {rb._body, &rb.transform(), rb.transform().Version(), 0, pose.position, pose.angle});
    rb.transform().AddWatcher(rb._watch);
    ListMoving(rb);
    // A move target set before the body was registered would otherwise go unnoticed.
    if (rb._moveTarget)
        MarkDirty(rb);

    // Colliders below that now belong to this body move over to it.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->_world == this && FindBody(*c) != c->_rigidbody)
            RebuildCollider(*c);
    // Also covers a body that gained no collider above, which still needs its configured mass.
    rb.ApplyMass();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb._world != this)
        return;
    // Saved before the Box2D body goes, in the component's units (degrees a second).
    rb._velocity = V2(rb._body->GetLinearVelocity());
    rb._angularVelocity = rb._body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Moved to a local list, since rb's own is emptied while these colliders still have to find a
    // new home below.
    std::vector<Collider2D*> attached = std::move(rb._colliders);
    rb._colliders.clear();
    for (Collider2D* c : attached) {
        for (b2Fixture* f : c->_fixtures)
            rb._body->DestroyFixture(f);
        // DestroyBody would free leftover fixtures and leave these pointers dangling.
        c->_fixtures.clear();
        c->_rigidbody = nullptr;
        c->_watch.kind = PhysicsWatch::Collider;
    }
    _impl->world.DestroyBody(rb._body);
    rb._body = nullptr;
    rb.transform().RemoveWatcher(rb._watch);
    auto& list = _impl->bodies;
    auto i = static_cast<std::size_t>(rb._worldIndex);
    _impl->dirtyBodies.Moved(list.size() - 1, i);
    _impl->movedBodies.Moved(list.size() - 1, i);
    _impl->targetedBodies.Moved(list.size() - 1, i);
    list[i] = list.back();
    list[i]->_worldIndex = static_cast<int>(i);
    list[i]->_watch.place = static_cast<std::uint32_t>(i);
    list.pop_back();
    // The same swap as in bodies, to keep the two lists parallel.
    _impl->slots[i] = _impl->slots.back();
    _impl->slots.pop_back();
    rb._worldIndex = -1;
    rb._world = nullptr;
    // The colliders stay: they go to the next body up or become static.
    for (Collider2D* c : attached)
        if (c->_world == this && c->IsActiveAndEnabled() && !Dying(*c))
            RebuildCollider(*c);
    Flush();
}

// Gives a dynamic body the configured mass while keeping how its shapes spread it. With 2 and
// inertia 0.5 worked out from the fixtures and _mass 6, inertia becomes 0.5 * 6 / 2 = 1.5. A _mass
// of 0 or less leaves the mass to the colliders' densities.
void Rigidbody2D::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody)
        return;
    if (_mass <= 0) {
        _body->ResetMassData();
        return;
    }
    // Starts again from the fixtures; otherwise a second call would scale the values set by the
    // last one.
    _body->ResetMassData();
    b2MassData md;
    _body->GetMassData(&md);
    // Guards the division when the fixtures add up to no mass.
    if (md.mass > 0)
        md.I *= _mass / md.mass;
    md.mass = _mass;
    _body->SetMassData(&md);
}

} // namespace Engine
