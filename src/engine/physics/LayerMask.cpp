/*
 * Translates between layer names and layer numbers, where a name's position in the
 * "physics.layers" settings array is its number. Nothing is cached: each lookup reads the settings
 * again, and GetMask does one lookup per name.
 */
#include "engine/physics/LayerMask.h"

#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Engine {

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty() || !Settings::Has("physics.layers"))
        return -1;
    const auto& layers = Settings::Get("physics.layers");
    if (!layers.is_array())
        return -1;
    // Stops at 32 because a mask has 32 bits. The first match wins, and entries that are not
    // strings are skipped but still take up a number.
    for (std::size_t i = 0; i < layers.size() && i < 32; ++i)
        if (layers[i].is_string() && layers[i].get<std::string>() == name)
            return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31 || !Settings::Has("physics.layers"))
        return {};
    const auto& layers = Settings::Get("physics.layers");
    auto i = static_cast<std::size_t>(layer);
    if (!layers.is_array() || i >= layers.size() || !layers[i].is_string())
        return {};
    return layers[i].get<std::string>();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            throw std::invalid_argument("LayerMask::GetMask: no layer named '" + std::string(name) +
                                        "' in settings physics.layers");
        // Names at positions 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        mask.value |= 1u << layer;
    }
    return mask;
}

} // namespace Engine
