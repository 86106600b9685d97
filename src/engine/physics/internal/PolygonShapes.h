#pragma once

#include "engine/Math.h"

#include <array>
#include <vector>

namespace Engine::PhysicsDetail {

/// Buffers a polygon is worked in, kept by the world and reused: a collider switched on
/// or resized in play (the hero crouching) rebuilds its shapes without heap calls.
struct PolygonScratch {
    std::vector<Vector2> mapped, outline, rest;
    std::vector<std::array<Vector2, 3>> triangles;
};

/// Twice the signed area; positive for counter-clockwise order.
float DoubleSignedArea(const Vector2* points, std::size_t count);
inline float DoubleSignedArea(const std::vector<Vector2>& points) {
    return DoubleSignedArea(points.data(), points.size());
}
/// Drops repeated points (closer than `weld`) and points on a straight line with their
/// neighbours, and orders the rest counter-clockwise, into `out` (cleared first).
void CleanOutline(const std::vector<Vector2>& points, float weld, std::vector<Vector2>& out);
/// True for a counter-clockwise outline whose every corner turns left.
bool IsConvex(const std::vector<Vector2>& ccw);
/// Splits a simple counter-clockwise outline into triangles (ear clipping). Returns
/// false when the outline crosses itself and no split exists. `rest` is working space.
bool Triangulate(const std::vector<Vector2>& ccw, std::vector<std::array<Vector2, 3>>& out,
                 std::vector<Vector2>& rest);

} // namespace Engine::PhysicsDetail
