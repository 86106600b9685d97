// Overlap and ray queries.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

#include <box2d/b2_distance.h>

#include <stdexcept>

namespace Engine {

using namespace PhysicsDetail;

namespace {

// A query sees colliders that are in the world, alive, on a layer of the mask.
bool QueryAccepts(const b2Fixture* f, LayerMask mask, bool triggers) {
    if (f->IsSensor() && !triggers)
        return false;
    const Collider2D* c = ColliderOf(f);
    return c && !Dying(*c) && mask.Contains(c->gameObject().Layer());
}

// Exact circle test: distance from the centre to the shape's true outline (without
// the simulation's polygon skin) against the radius.
bool CircleTouches(const b2Fixture* f, b2Vec2 centre, float radius) {
    const b2Shape* shape = f->GetShape();
    float reach = radius + (shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f);
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        b2DistanceInput in;
        in.proxyA.Set(&centre, 1, 0.0f);
        in.proxyB.Set(shape, child);
        in.transformA.SetIdentity();
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance <= reach)
            return true;
    }
    return false;
}

struct OverlapQuery final : b2QueryCallback {
    b2Vec2 centre;
    float radius;
    LayerMask mask;
    bool triggers;
    Collider2D** out;
    int size;
    int count = 0;
    bool ReportFixture(b2Fixture* f) override {
        if (!QueryAccepts(f, mask, triggers))
            return true;
        Collider2D* c = ColliderOf(f);
        for (int i = 0; i < count; ++i)
            if (out[i] == c)
                return true;
        if (!CircleTouches(f, centre, radius))
            return true;
        out[count++] = c;
        return count < size;
    }
};

struct RayQuery final : b2RayCastCallback {
    LayerMask mask;
    bool triggers;
    RaycastHit2D hit;
    float fraction = 2;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float frac) override {
        if (!QueryAccepts(f, mask, triggers))
            return -1;
        if (frac < fraction) {
            fraction = frac;
            hit.collider = ColliderOf(f);
            hit.point = V2(point);
            hit.normal = V2(normal);
        }
        return frac;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Queries
// ---------------------------------------------------------------------------

namespace {
void CheckCircle(Vector2 centre, float radius) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius) || radius < 0)
        throw std::invalid_argument("OverlapCircle: centre must be finite and radius >= 0");
}
} // namespace

Collider2D* PhysicsWorld::OverlapCircle(Vector2 centre, float radius, LayerMask mask) const {
    Collider2D* found = nullptr;
    return OverlapCircleNonAlloc(centre, radius, &found, 1, mask) > 0 ? found : nullptr;
}

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int size,
                                        LayerMask mask) const {
    CheckCircle(centre, radius);
    if (!results || size <= 0)
        return 0;
    OverlapQuery q;
    q.centre = B2(centre);
    q.radius = radius;
    q.mask = mask;
    q.triggers = _settings.queriesHitTriggers;
    q.out = results;
    q.size = size;
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    _impl->world.QueryAABB(&q, box);
    return q.count;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(distance))
        throw std::invalid_argument("Raycast: origin and distance must be finite");
    Vector2 dir = direction.Normalized();
    if (distance <= 0 || dir.SqrLength() == 0)
        return {};
    RayQuery q;
    q.mask = mask;
    q.triggers = _settings.queriesHitTriggers;
    _impl->world.RayCast(&q, B2(origin), B2(origin + dir * distance));
    if (q.hit.collider)
        q.hit.distance = q.fraction * distance;
    return q.hit;
}

} // namespace Engine
