/*
 * Keeps every canvas in a shared instance list and finds the one an object belongs to by walking
 * up its parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

#include "engine/ui/internal/Instances.h"

namespace Engine {

Canvas::Canvas() {
    UiInstances::List<Canvas>::Add(this);
}

Canvas::~Canvas() {
    UiInstances::List<Canvas>::Remove(this);
}

void Canvas::SetSortOrder(int order) {
    if (order != _sortOrder)
        ++UiInstances::PressableRevision();
    _sortOrder = order;
}

const std::vector<Canvas*>& Canvas::All() {
    return UiInstances::List<Canvas>::All();
}

Canvas* Canvas::Above(const GameObject& object) {
    const std::vector<Canvas*>& canvases = All();
    // The walk starts at the object itself, so the nearest canvas wins. Canvases are listed from
    // their constructor on, hence the IsAttached test before gameObject().
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (Canvas* canvas : canvases)
            if (canvas->IsAttached() && &canvas->gameObject() == &t->gameObject())
                return canvas;
    return nullptr;
}

ROACH_REGISTER_COMPONENT(Canvas, [](Canvas& c, FieldReader& r) {
    c.SetSortOrder(r.Int("sortOrder", c.SortOrder()));
});

} // namespace Engine
