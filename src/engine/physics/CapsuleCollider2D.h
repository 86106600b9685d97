#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A rectangle with round ends fitting `size` (the ends' diameter is the short side),
/// centred on the offset: the usual shape of a walking body.
class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    /// Both sides > 0.
    void SetSize(Vector2 size);
    CapsuleDirection2D Direction() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShape(ColliderShapeSink& sink) const override;

private:
    Vector2 _size{0.5f, 1};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

} // namespace Engine
