#pragma once

#include "engine/Math.h"

#include <array>
#include <vector>

namespace Engine::PhysicsDetail {

/// Twice the signed area; positive for counter-clockwise order.
float DoubleSignedArea(const std::vector<Vector2>& points);
/// Drops repeated points (closer than `weld`) and points on a straight line with their
/// neighbours, and orders the rest counter-clockwise.
std::vector<Vector2> CleanOutline(const std::vector<Vector2>& points, float weld);
/// True for a counter-clockwise outline whose every corner turns left.
bool IsConvex(const std::vector<Vector2>& ccw);
/// Splits a simple counter-clockwise outline into triangles (ear clipping). Returns
/// false when the outline crosses itself and no split exists.
bool Triangulate(const std::vector<Vector2>& ccw, std::vector<std::array<Vector2, 3>>& out);

} // namespace Engine::PhysicsDetail
