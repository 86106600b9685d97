#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"

#include "engine/ui/internal/Instances.h"

namespace Engine {

Canvas::Canvas() {
    UiInstances::List<Canvas>::Add(this);
}

Canvas::~Canvas() {
    UiInstances::List<Canvas>::Remove(this);
}

const std::vector<Canvas*>& Canvas::All() {
    return UiInstances::List<Canvas>::All();
}

ROACH_REGISTER_COMPONENT(Canvas, [](Canvas& c, FieldReader& r) {
    c.SetSortOrder(r.Int("sortOrder", c.SortOrder()));
});

} // namespace Engine
