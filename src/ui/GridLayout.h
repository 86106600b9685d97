#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace Gameplay::Menu {

/// Lays the active children of its object (those with a RectTransform) out in a grid,
/// row by row from the top left, in sibling order; the grid of `columns` × `rows` cells
/// is centred in the object's rectangle.
/// Runs every LateUpdate, so buttons spawned or reordered during a frame are in place
/// when it is drawn. Canvas units.
class GridLayout : public Engine::Component {
public:
    /// Places the children now.
    void Layout();
    void LateUpdate() override { Layout(); }
    void Start() override { Layout(); }

    // Content.
    int columns = 3;
    int rows = 3;
    Engine::Vector2 cellSize{100, 100};
    Engine::Vector2 spacing{10, 10};

private:
    std::vector<Engine::RectTransform*> _cells; ///< reused: laying out allocates nothing
};

} // namespace Gameplay::Menu
