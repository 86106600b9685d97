// Overlap and ray queries.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

#include <box2d/b2_distance.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <vector>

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

// The old exact test, kept for the shapes the quick ones below leave to it: Box2D's
// distance between the centre and the shape's true outline (without the simulation's
// polygon skin) against the radius.
bool CircleTouchesByDistance(const b2Fixture* f, b2Vec2 centre, float radius) {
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

// The general distance above rounds differently from a direct measure, so the direct one
// answers only when it is clear of the radius by more than either could be off; a circle
// that grazes the outline is settled the old way, and both give the same yes and no.
constexpr double Rounding = 64.0 * FLT_EPSILON;

double SegmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double length = ex * ex + ey * ey;
    double t = length > 0 ? ((px - ax) * ex + (py - ay) * ey) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = px - (ax + t * ex), dy = py - (ay + t * ey);
    return dx * dx + dy * dy;
}

enum class Verdict { Touches, Apart, Unsure };

Verdict Compare(double distanceSquared, double reach, double tolerance) {
    const double near = reach - tolerance, far = reach + tolerance;
    if (near > 0 && distanceSquared < near * near)
        return Verdict::Touches;
    if (distanceSquared > far * far)
        return Verdict::Apart;
    return Verdict::Unsure;
}

// The circle against one shape, in the shape's body frame (`x`, `y`: the centre there).
Verdict QuickTest(const b2Shape* shape, double x, double y, double radius, double scale) {
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const double dx = x - circle->m_p.x, dy = y - circle->m_p.y;
        const double tolerance =
            Rounding * (scale + std::fabs(circle->m_p.x) + std::fabs(circle->m_p.y) + circle->m_radius);
        return Compare(dx * dx + dy * dy, radius + circle->m_radius, tolerance);
    }
    case b2Shape::e_edge: {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        const b2Vec2 a = edge->m_vertex1, b = edge->m_vertex2;
        const double tolerance =
            Rounding * (scale + std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y));
        return Compare(SegmentDistanceSquared(x, y, a.x, a.y, b.x, b.y), radius, tolerance);
    }
    case b2Shape::e_polygon: {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        const int n = polygon->m_count;
        double extent = 0, deepest = -1e300;
        for (int i = 0; i < n; ++i) {
            const b2Vec2 v = polygon->m_vertices[i], normal = polygon->m_normals[i];
            extent = std::max(extent, static_cast<double>(std::fabs(v.x) + std::fabs(v.y)));
            deepest = std::max(deepest, normal.x * (x - v.x) + normal.y * (y - v.y));
        }
        const double tolerance = Rounding * (scale + extent);
        // The outline is no nearer than the line of any side.
        if (deepest > radius + tolerance)
            return Verdict::Apart;
        if (deepest < -tolerance)
            return Verdict::Touches; // well inside
        if (deepest <= 0)            // inside, near a side
            return radius > tolerance ? Verdict::Touches : Verdict::Unsure;
        double nearest = 1e300;
        for (int i = 0; i < n; ++i) {
            const b2Vec2 a = polygon->m_vertices[i], b = polygon->m_vertices[i + 1 < n ? i + 1 : 0];
            nearest = std::min(nearest, SegmentDistanceSquared(x, y, a.x, a.y, b.x, b.y));
        }
        return Compare(nearest, radius, tolerance);
    }
    default:
        return Verdict::Unsure;
    }
}

bool CircleTouches(const b2Fixture* f, b2Vec2 centre, float radius) {
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() != b2Shape::e_chain) { // one piece: circles, polygons, segments
        const b2Transform& xf = f->GetBody()->GetTransform();
        // The centre in the body's frame; the shapes keep their outlines there.
        const double dx = static_cast<double>(centre.x) - xf.p.x, dy = static_cast<double>(centre.y) - xf.p.y;
        const double c = xf.q.c, s = xf.q.s;
        const double x = c * dx + s * dy, y = -s * dx + c * dy;
        const double scale =
            1.0 + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(xf.p.x) + std::fabs(xf.p.y) + radius;
        switch (QuickTest(shape, x, y, radius, scale)) {
        case Verdict::Touches:
            return true;
        case Verdict::Apart:
            return false;
        case Verdict::Unsure:
            break;
        }
    }
    return CircleTouchesByDistance(f, centre, radius);
}

// Walks Box2D's proxy tree itself (the same walk, in the same order, as the world's own
// query) so the test below is inlined instead of called through two interfaces.
struct OverlapQuery {
    const b2BroadPhase* broadPhase;
    b2AABB box;
    b2Vec2 centre;
    float radius;
    LayerMask mask;
    bool triggers;
    Collider2D** out;
    int size;
    int count = 0;
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        return ReportFixture(proxy->fixture);
    }
    bool ReportFixture(const b2Fixture* f) {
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

// Several circles of one radius and mask answered in one walk of the tree over their joint
// box. The walk meets the leaves in the same order as a walk of each circle's own box would
// (it only reaches more of them), so each circle keeps the first it touches, as its own
// query would. A leaf whose box misses a circle's cannot hold what that circle touches.
struct JointOverlapQuery {
    static constexpr int Most = 4;
    b2Vec2 centres[Most];
    b2AABB boxes[Most];
    Collider2D** found; ///< the caller's, one a circle
    int count;
    int open; ///< circles still without a find
    float radius;
    LayerMask mask;
    bool triggers;

    JointOverlapQuery(float radius, LayerMask mask, bool triggers)
        : radius(radius), mask(mask), triggers(triggers) {}
    /// Takes `n` (1..Most) circles, their finds to go to `out`; returns their joint box.
    b2AABB Aim(const Vector2* circles, int n, Collider2D** out) {
        found = out;
        count = open = n;
        b2AABB joint;
        for (int i = 0; i < n; ++i) {
            const Vector2 c = circles[i];
            centres[i] = B2(c);
            boxes[i].lowerBound = {c.x - radius, c.y - radius};
            boxes[i].upperBound = {c.x + radius, c.y + radius};
            found[i] = nullptr;
            if (i == 0) {
                joint = boxes[0];
            } else {
                joint.lowerBound = b2Min(joint.lowerBound, boxes[i].lowerBound);
                joint.upperBound = b2Max(joint.upperBound, boxes[i].upperBound);
            }
        }
        return joint;
    }
    /// A leaf of the tree whose box touches the joint box; false ends the walk.
    bool Visit(const b2AABB& leaf, const void* userData) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(userData);
        bool accepted = false, asked = false;
        for (int i = 0; i < count; ++i) {
            if (found[i] != nullptr || !b2TestOverlap(leaf, boxes[i]))
                continue;
            if (!asked) {
                asked = true;
                accepted = QueryAccepts(proxy->fixture, mask, triggers);
            }
            if (!accepted)
                return true;
            if (CircleTouches(proxy->fixture, centres[i], radius)) {
                found[i] = ColliderOf(proxy->fixture);
                --open;
            }
        }
        return open > 0;
    }
};

// One circle: its box is the walk's, so every leaf the walk hands on already touches it.
struct CircleOverlapQuery {
    b2Vec2 centre;
    float radius;
    LayerMask mask;
    bool triggers;
    Collider2D* found = nullptr;

    b2AABB Box() const {
        return {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
    }
    bool Visit(const b2AABB&, const void* userData) {
        const b2Fixture* f = static_cast<const b2FixtureProxy*>(userData)->fixture;
        if (!QueryAccepts(f, mask, triggers) || !CircleTouches(f, centre, radius))
            return true;
        found = ColliderOf(f);
        return false;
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
} // namespace Engine

namespace Engine::PhysicsDetail {

// Box2D's box test with the same answer on every edge (touching boxes overlap), in a few
// vector instructions where the library spends four subtractions and four branches.
class BoxTest {
public:
#if defined(__SSE2__)
    // Box2D subtracts and asks for a gap above 0; without flushing tiny results to zero,
    // a - b > 0 exactly when a > b (also for infinities and NaN), so the test compares
    // the other box's (lower, -upper) with this one's (upper, -lower) in one go.
    explicit BoxTest(const b2AABB& box)
        : _limits(_mm_setr_ps(box.upperBound.x, box.upperBound.y, -box.lowerBound.x, -box.lowerBound.y)),
          _negateUpper(_mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f)) {}
    int Touches(const b2AABB& other) const {
        static_assert(sizeof(b2AABB) == 4 * sizeof(float));
        const __m128 corners = _mm_xor_ps(_mm_loadu_ps(&other.lowerBound.x), _negateUpper);
        return _mm_movemask_ps(_mm_cmpgt_ps(corners, _limits)) == 0;
    }

private:
    __m128 _limits;
    __m128 _negateUpper;
#else
    explicit BoxTest(const b2AABB& box) : _box(box) {}
    int Touches(const b2AABB& other) const {
        return b2TestOverlap(other, _box) ? 1 : 0;
    }

private:
    b2AABB _box;
#endif
};

} // namespace Engine::PhysicsDetail

namespace Engine::PhysicsDetail {

// The tree's own walk, written out for our circle queries (reached through specialisations
// of the library's member template, so it reads the nodes as the library's walk does): it
// tests a node's children before stacking them and calls the query's test inline. The
// leaves come in the library's order (the second child of a node before the first), and
// that order decides which collider a query finds first. Every leaf handed on touches
// `aabb`, by the same test the library makes.
template <class Query>
inline void WalkTree(const b2TreeNode* nodes, int32 root, Query* callback, const b2AABB& aabb) {
    const BoxTest box(aabb);
    if (root == b2_nullNode || !box.Touches(nodes[root].aabb))
        return;
    // The stack holds at most one waiting sibling for each level of the tree.
    constexpr int32 Room = 128;
    int32 local[Room];
    std::vector<int32> deep;
    int32* stack = local;
    if (nodes[root].height + 2 > Room) {
        deep.resize(static_cast<std::size_t>(nodes[root].height) + 2);
        stack = deep.data();
    }
    int32 count = 0;
    stack[count++] = root;
    while (count > 0) {
        const b2TreeNode& node = nodes[stack[--count]];
        if (node.IsLeaf()) {
            if (!callback->Visit(node.aabb, node.userData))
                return;
            continue;
        }
        if (box.Touches(nodes[node.child1].aabb))
            stack[count++] = node.child1;
        if (box.Touches(nodes[node.child2].aabb))
            stack[count++] = node.child2;
    }
}

} // namespace Engine::PhysicsDetail

template <> inline void b2DynamicTree::Query(Engine::JointOverlapQuery* callback, const b2AABB& aabb) const {
    Engine::PhysicsDetail::WalkTree(m_nodes, m_root, callback, aabb);
}

template <> inline void b2DynamicTree::Query(Engine::CircleOverlapQuery* callback, const b2AABB& aabb) const {
    Engine::PhysicsDetail::WalkTree(m_nodes, m_root, callback, aabb);
}

namespace Engine {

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
    CheckCircle(centre, radius);
    CircleOverlapQuery q{B2(centre), radius, mask, _settings.queriesHitTriggers};
    _impl->world.GetContactManager().m_broadPhase.Query(&q, q.Box());
    return q.found;
}

void PhysicsWorld::OverlapCircles(const Vector2* centres, int count, float radius, Collider2D** found,
                                  LayerMask mask) const {
    for (int i = 0; i < count; ++i)
        CheckCircle(centres[i], radius);
    for (int first = 0; first < count; first += JointOverlapQuery::Most) {
        JointOverlapQuery q(radius, mask, _settings.queriesHitTriggers);
        const b2AABB joint =
            q.Aim(centres + first, std::min(count - first, JointOverlapQuery::Most), found + first);
        _impl->world.GetContactManager().m_broadPhase.Query(&q, joint);
    }
}

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int size,
                                        LayerMask mask) const {
    CheckCircle(centre, radius);
    if (!results || size <= 0)
        return 0;
    OverlapQuery q;
    q.broadPhase = &_impl->world.GetContactManager().m_broadPhase;
    q.centre = B2(centre);
    q.radius = radius;
    q.mask = mask;
    q.triggers = _settings.queriesHitTriggers;
    q.out = results;
    q.size = size;
    q.box.lowerBound = {centre.x - radius, centre.y - radius};
    q.box.upperBound = {centre.x + radius, centre.y + radius};
    q.broadPhase->Query(&q, q.box);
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
