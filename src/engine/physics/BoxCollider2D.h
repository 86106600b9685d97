#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

/// A rectangle centred on the offset; size in world units before the object's scale.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    /// Both sides > 0.
    void SetSize(Vector2 size);

protected:
    void BuildShape(ColliderShapeSink& sink) const override;

private:
    Vector2 _size{1, 1};
};

} // namespace Engine
