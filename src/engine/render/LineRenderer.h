#pragma once

#include "engine/render/RenderComponent.h"

#include <algorithm>
#include <vector>

namespace Engine {

/// A polyline of solid colour through its positions, `Width()` world units thick, with
/// rounded joints. Positions are world points, or points in its object's space when
/// UseWorldSpace() is false.
class LineRenderer : public RenderComponent {
public:
    const std::vector<Vector2>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector2> positions) { _positions = std::move(positions); }
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Throws std::out_of_range for an index outside the positions.
    void SetPosition(int index, Vector2 p) { _positions.at(static_cast<std::size_t>(index)) = p; }
    Vector2 GetPosition(int index) const { return _positions.at(static_cast<std::size_t>(index)); }

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    /// World units; negative widths are taken as zero.
    float Width() const { return _width; }
    void SetWidth(float width) { _width = std::max(0.0f, width); }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

    bool WorldBounds(Rect& bounds) const override;
    void Draw(const DrawContext& context) override;

private:
    Vector2 WorldPoint(std::size_t i) const;

    std::vector<Vector2> _positions;
    bool _useWorldSpace = true;
    float _width = 0.1f;
    Color _color = Color::White();
};

} // namespace Engine
