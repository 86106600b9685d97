/*
 * Draws a polyline as one batch of triangles, a quad for a segment and a small fan for a bend,
 * gathered in the scratch buffers of the DrawContext and handed to SDL in one call. WorldBounds
 * gives the culling box from the same points and width. Both read the points through WorldPoint,
 * so they agree on the space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

#include <cmath>

namespace Engine {

Vector2 LineRenderer::WorldPoint(std::size_t i) const {
    return _useWorldSpace ? _positions[i] : transform().TransformPoint(_positions[i]);
}

bool LineRenderer::WorldBounds(Rect& bounds) const {
    if (_positions.size() < 2 || _width <= 0)
        return false;
    Vector2 lo = WorldPoint(0), hi = lo;
    for (std::size_t i = 1; i < _positions.size(); ++i) {
        Vector2 p = WorldPoint(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    float r = _width / 2;
    // Half the width is added on each side, which takes in the joints too: points (0, 0) and (4,
    // 0) at width 2 give x -1, y -1, width 6, height 2.
    bounds = {lo.x - r, lo.y - r, hi.x - lo.x + _width, hi.y - lo.y + _width};
    return true;
}

void LineRenderer::Draw(const DrawContext& ctx) {
    if (_positions.size() < 2 || _width <= 0 || _color.a <= 0)
        return;
    SDL_Color color = ToSdlColor(_color);
    auto& verts = *ctx.vertices;
    auto& idx = *ctx.indices;
    verts.clear();
    idx.clear();
    float half = _width / 2;
    auto push = [&](Vector2 world) {
        verts.push_back(SDL_Vertex{ctx.ToPixels(world), color, {0.5f, 0.5f}});
        return static_cast<int>(verts.size()) - 1;
    };
    for (std::size_t i = 0; i + 1 < _positions.size(); ++i) {
        Vector2 a = WorldPoint(i), b = WorldPoint(i + 1);
        Vector2 along = (b - a).Normalized();
        // Without a direction there is no side to widen towards, so such a segment adds no quad.
        if (along == Vector2{})
            continue;
        // Perpendicular to the segment and half a width long: along (1, 0) at width 2 gives (0,
        // 1).
        Vector2 side = Vector2{-along.y, along.x} * half;
        int v0 = push(a - side), v1 = push(b - side), v2 = push(b + side), v3 = push(a + side);
        for (int v : {v0, v1, v2, v0, v2, v3})
            idx.push_back(v);
    }
    // Fill the wedge a bend leaves open with a small disc at each inner point.
    constexpr int JointSides = 8;
    for (std::size_t i = 1; i + 1 < _positions.size(); ++i) {
        Vector2 c = WorldPoint(i);
        int centre = push(c);
        for (int k = 0; k < JointSides; ++k) {
            float a0 = 2 * Mathf::Pi * k / JointSides, a1 = 2 * Mathf::Pi * (k + 1) / JointSides;
            int p0 = push(c + Vector2{std::cos(a0), std::sin(a0)} * half);
            int p1 = push(c + Vector2{std::cos(a1), std::sin(a1)} * half);
            for (int v : {centre, p0, p1})
                idx.push_back(v);
        }
    }
    if (idx.empty())
        return;
    // Textured with a white pixel: the software renderer would blend untextured triangles
    // through a temporary surface each, every frame.
    SDL_RenderGeometry(ctx.renderer, ctx.white, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace Engine

namespace Engine {

ROACH_REGISTER_COMPONENT(LineRenderer, [](LineRenderer& l, FieldReader& r) {
    // The other fields pass the current value as their fallback; the list has none, so it stays as
    // it is when the field is missing.
    if (r.Has("positions"))
        l.SetPositions(r.Vec2List("positions"));
    l.SetUseWorldSpace(r.Bool("useWorldSpace", l.UseWorldSpace()));
    l.SetWidth(r.Float("width", l.Width(), 0));
    l.SetColor(r.Colour("color", l.GetColor()));
    l.SetSortingOrder(r.Int("sortingOrder", l.SortingOrder()));
});

} // namespace Engine
