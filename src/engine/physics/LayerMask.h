#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// A set of object layers (bit n = layer n, 0..31), as queries and the collision
/// matrix use them. Layer names come from content/settings.json ("physics.layers").
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    /// The mask of one layer; out-of-range layers give an empty mask.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    /// Layer index of a name from the settings, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer from the settings; empty for unnamed or out-of-range layers.
    static std::string LayerToName(int layer);
    /// Mask of the named layers. An unknown name is a programming or content error:
    /// throws std::invalid_argument naming it.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

} // namespace Engine
