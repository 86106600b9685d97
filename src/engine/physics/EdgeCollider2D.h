#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

/// An open chain of two-sided segments through `points` (local space, relative to the
/// offset): floors, slopes and outlines that need no inside.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    /// At least 2 finite points.
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShape(ColliderShapeSink& sink) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace Engine
