#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

/// A simple polygon (convex or not, either winding), points in the object's local
/// space relative to the offset. Concave or large outlines are split into pieces.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    /// At least 3 finite points.
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShape(ColliderShapeSink& sink) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace Engine
