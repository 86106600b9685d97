/*
 * Readies outlines for collision shapes that must be convex. CleanOutline comes first: it removes
 * near-straight corners and sets the counter-clockwise order that IsConvex and Triangulate rely
 * on. Both of those judge a corner by the sign of Cross, which is positive for a left turn.
 */
#include "engine/physics/internal/PolygonShapes.h"

#include <algorithm>
#include <cmath>

namespace Engine::PhysicsDetail {
namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Points on an edge count as inside; a, b and c must run counter-clockwise.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

float DoubleSignedArea(const Vector2* p, std::size_t n) {
    float a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

void CleanOutline(const std::vector<Vector2>& points, float weld, std::vector<Vector2>& out) {
    // Each point is measured against the last one kept, so small steps add up: with weld 0.005, x
    // = 0, 0.003, 0.006 keeps 0 and 0.006.
    out.clear();
    for (Vector2 p : points)
        if (out.empty() || Vector2::Distance(out.back(), p) > weld)
            out.push_back(p);
    while (out.size() > 1 && Vector2::Distance(out.front(), out.back()) <= weld)
        out.pop_back();
    // Remove straight-through corners until none is left.
    bool changed = true;
    // Removing a corner changes the turn at its neighbours, so passes repeat until one removes
    // nothing.
    while (changed && out.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            std::size_t n = out.size();
            Vector2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            // Cross over the product of both edge lengths is the sine of the turn, so the limit
            // does not depend on size; the floor avoids a division by zero.
            float scale = std::max(Vector2::Distance(a, b) * Vector2::Distance(b, c), 1e-12f);
            if (std::fabs(Cross(a, b, c)) / scale < 1e-4f) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (DoubleSignedArea(out) < 0)
        std::reverse(out.begin(), out.end());
}

bool IsConvex(const std::vector<Vector2>& p) {
    std::size_t n = p.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0)
            return false;
    return true;
}

bool Triangulate(const std::vector<Vector2>& ccw, std::vector<std::array<Vector2, 3>>& out,
                 std::vector<Vector2>& rest) {
    rest.assign(ccw.begin(), ccw.end());
    while (rest.size() > 3) {
        std::size_t n = rest.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            if (Cross(a, b, c) <= 0)
                continue; // a reflex corner is no ear
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its edges, which InTriangle counts as inside.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n)
                    continue;
                if (InTriangle(rest[j], a, b, c))
                    empty = false;
            }
            if (!empty)
                continue;
            out.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // After the erase n is out of date, so the search starts again on the shorter outline.
            break;
        }
        if (!clipped)
            return false;
    }
    // A last triangle without positive area is left out, yet the split still succeeds. A square
    // gives two triangles: one clipped ear, then this one.
    if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 0)
        out.push_back({rest[0], rest[1], rest[2]});
    return true;
}

} // namespace Engine::PhysicsDetail
