#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*>* all = new std::vector<Canvas*>; // canvases in statics may outlive a local
    return *all;
}
} // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

ROACH_REGISTER_COMPONENT(Canvas, [](Canvas& c, FieldReader& r) {
    c.SetSortOrder(r.Int("sortOrder", c.SortOrder()));
});

} // namespace Engine
