/*
 * Turns the circles, polygons and segments of a collider into Box2D fixtures on one body. Each
 * call maps its points through the collider's transform into the body's frame, checks them against
 * MaxExtent, and drops or splits what cannot become a single shape. What remains goes through Add,
 * which creates the fixture from a shared definition and appends it to the caller's list.
 * SelfCrossing and TooLarge are read afterwards to learn why a shape is absent.
 */
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PolygonShapes.h"
#include "engine/physics/internal/WorldImpl.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Engine::PhysicsDetail {

// Maps a collider's local geometry into its body's frame and makes fixtures.
class FixtureBuilder final : public ColliderShapeSink {
public:
    FixtureBuilder(Collider2D& c, const Transform& t, b2Body* body, Vector2 bodyPos, float bodyAngle,
                   b2FixtureDef def, std::vector<b2Fixture*>& out, PolygonScratch& scratch)
        : _t(t), _body(body), _bodyPos(bodyPos), _bodyAngle(bodyAngle), _def(def), _out(out),
          _scratch(scratch), _offset(c.Offset()) {
        Vector2 s = t.LossyScale();
        // A circle stays a circle under uneven scale, so the larger axis sets its radius: scale
        // (2, -3) gives 3.
        _radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    }

    void Circle(Vector2 centre, float radius) override {
        b2CircleShape shape;
        Vector2 c = Map(centre);
        shape.m_p = B2(c);
        shape.m_radius = radius * _radiusScale;
        // The negated test also drops a NaN radius; this exit sets no flag.
        if (!(shape.m_radius >= 0.001f))
            return;
        if (!Sane(c) || !(shape.m_radius <= MaxExtent)) {
            _tooLarge = true;
            return;
        }
        Add(shape);
    }
    void Polygon(const Vector2* points, int count) override {
        std::vector<Vector2>& mapped = _scratch.mapped;
        mapped.clear();
        for (int i = 0; i < count; ++i) {
            mapped.push_back(Map(points[i]));
            if (!Sane(mapped.back())) {
                _tooLarge = true;
                return;
            }
        }
        std::vector<Vector2>& outline = _scratch.outline;
        // This orders the points counter-clockwise even when a negative scale mirrored them, so
        // the area test below needs only one sign.
        PhysicsDetail::CleanOutline(mapped, b2_linearSlop, outline);
        if (outline.size() < 3 || PhysicsDetail::DoubleSignedArea(outline) < 1e-5f)
            return;
        // AddConvex has room for b2_maxPolygonVertices points, so a convex outline with more is
        // split into triangles too.
        if (outline.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) &&
            PhysicsDetail::IsConvex(outline)) {
            AddConvex(outline.data(), static_cast<int>(outline.size()));
            return;
        }
        std::vector<std::array<Vector2, 3>>& triangles = _scratch.triangles;
        triangles.clear();
        // On failure the ears found so far stay in the scratch list, but none becomes a fixture.
        if (!PhysicsDetail::Triangulate(outline, triangles, _scratch.rest)) {
            _selfCrossing = true;
            return;
        }
        for (auto& tri : triangles)
            AddConvex(tri.data(), 3);
    }
    void Segment(Vector2 a, Vector2 b) override {
        Vector2 ma = Map(a), mb = Map(b);
        if (!Sane(ma) || !Sane(mb)) {
            _tooLarge = true;
            return;
        }
        if (Vector2::Distance(ma, mb) <= b2_linearSlop)
            return;
        b2EdgeShape shape;
        shape.SetTwoSided(B2(ma), B2(mb));
        Add(shape);
    }
    bool SelfCrossing() const { return _selfCrossing; }
    /// Some shape lay too far from its body (a huge size, scale or offset, or a scale
    /// of a scale of ...): the physics library asserts on such shapes, so it was left out.
    bool TooLarge() const { return _tooLarge; }

    /// How far a shape's points may lie from its body, in world units.
    static constexpr float MaxExtent = 1e6f;

private:
    static bool Sane(Vector2 p) { return std::fabs(p.x) <= MaxExtent && std::fabs(p.y) <= MaxExtent; }

    Vector2 Map(Vector2 local) const {
        // The offset is added before the transform, so it turns and scales with the object. For a
        // body at (3, 0) turned 90 degrees, world point (3, 2) becomes (2, 0).
        Vector2 world = _t.TransformPoint(local + _offset);
        return Rotate(world - _bodyPos, -_bodyAngle);
    }
    void AddConvex(const Vector2* p, int n) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i)
            v[i] = B2(p[i]);
        if (PhysicsDetail::DoubleSignedArea(p, static_cast<std::size_t>(n)) < 1e-5f)
            return; // a sliver would break the mass
        b2PolygonShape shape;
        shape.Set(v, n);
        Add(shape);
    }
    void Add(const b2Shape& shape) {
        // CreateFixture clones the shape, so a pointer to the caller's local one is enough; it is
        // set anew for each fixture.
        _def.shape = &shape;
        _out.push_back(_body->CreateFixture(&_def));
    }

    const Transform& _t;
    b2Body* _body;
    Vector2 _bodyPos;
    float _bodyAngle;
    b2FixtureDef _def;
    std::vector<b2Fixture*>& _out;
    PolygonScratch& _scratch;
    Vector2 _offset;
    float _radiusScale = 1;
    bool _selfCrossing = false;
    bool _tooLarge = false;
};

} // namespace Engine::PhysicsDetail
