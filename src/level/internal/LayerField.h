#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"

#include <string>

namespace Gameplay::Game::View::Internal {

/// A layer mask written as a list of layer names ("whatIsCock": ["Crew"]); `fallback`
/// when the field is absent. An unknown name fails the field.
inline Engine::LayerMask ReadLayers(Engine::FieldReader& r, const char* field, Engine::LayerMask fallback) {
    if (!r.Has(field))
        return fallback;
    Engine::LayerMask mask;
    for (const std::string& name : r.Strings(field)) {
        int layer = Engine::LayerMask::NameToLayer(name);
        if (layer < 0)
            r.Fail(field, "'" + name + "' is not a layer of the \"physics.layers\" setting");
        mask = mask | Engine::LayerMask::Of(layer);
    }
    return mask;
}

} // namespace Gameplay::Game::View::Internal
