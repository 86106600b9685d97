/*
 * Places child rectangles on a centred grid by rewriting their anchors, pivot, size and position.
 * Start and LateUpdate both run the same full pass, so a position that other code gives an active
 * child lasts only until the next pass.
 */
#include "ui/GridLayout.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Gameplay::Menu {

void GridLayout::Layout() {
    std::vector<Engine::RectTransform*>& cells = _cells;
    cells.clear();
    // Inactive children take no cell, so the ones after them move up.
    for (Engine::Transform* child : transform().Children())
        if (child->gameObject().ActiveSelf())
            if (auto* rt = child->gameObject().GetComponent<Engine::RectTransform>())
                cells.push_back(rt);
    if (cells.empty())
        return;
    // The fields are public and can be set from code, so a column count below 1 is raised here; it
    // is a divisor further down.
    int cols = std::max(1, columns);
    int count = static_cast<int>(cells.size());
    // A short last page keeps the full grid's places, so its buttons stay where a full
    // page's first buttons are.
    int rows = std::max(std::max(1, this->rows), (count + cols - 1) / cols);
    // Gaps lie only between cells: 3 columns of 100 with spacing 10 are 320 wide, putting the cell
    // centres at -110, 0 and 110.
    float width = cols * cellSize.x + (cols - 1) * spacing.x;
    float height = rows * cellSize.y + (rows - 1) * spacing.y;
    for (int i = 0; i < count; ++i) {
        int row = i / cols, col = i % cols;
        Engine::RectTransform& rt = *cells[static_cast<std::size_t>(i)];
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta(cellSize);
        rt.SetAnchoredPosition({-width / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
                                height / 2 - cellSize.y / 2 - row * (cellSize.y + spacing.y)});
    }
}

ROACH_REGISTER_COMPONENT(GridLayout, [](GridLayout& g, Engine::FieldReader& r) {
    g.columns = r.Int("columns", g.columns, 1, 100);
    g.rows = r.Int("rows", g.rows, 1, 100);
    g.cellSize = r.Vec2("cellSize", g.cellSize);
    g.spacing = r.Vec2("spacing", g.spacing);
});

} // namespace Gameplay::Menu
