#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

/// A circle centred on the offset. A non-uniform scale uses the larger axis.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    /// > 0, world units before scale.
    void SetRadius(float radius);

protected:
    void BuildShape(ColliderShapeSink& sink) const override;

private:
    float _radius = 0.5f;
};

} // namespace Engine
