#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"

namespace Engine {

ROACH_REGISTER_COMPONENT(Canvas, [](Canvas& c, FieldReader& r) {
    c.SetSortOrder(r.Int("sortOrder", c.SortOrder()));
});

} // namespace Engine
