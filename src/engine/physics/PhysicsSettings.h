#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

/// Project-wide physics configuration, the "physics" object of content/settings.json:
///
///     "physics": {
///       "gravity": [0, -9.81],                 // world units per second squared
///       "queriesHitTriggers": true,            // overlap queries and raycasts find triggers
///       "velocityIterations": 8, "positionIterations": 3,
///       "layers": ["Default", "Ground", ...],  // up to 32 names; index = layer; "" = unnamed
///       "collisionMatrix": { "Crew": ["Crew", "Pad"] }
///     }
///
/// Every pair of layers collides unless the matrix says otherwise: a layer listed in
/// "collisionMatrix" collides only with the layers in its list (the relation is made
/// symmetric: two layers collide when neither of them excludes the other).
struct PhysicsSettings {
    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    int velocityIterations = 8;
    int positionIterations = 3;
    std::array<std::string, 32> layerNames{};
    /// Bit b of collisionMasks[a]: layers a and b collide. Always symmetric.
    std::array<std::uint32_t, 32> collisionMasks = DefaultMasks();

    bool LayersCollide(int a, int b) const { return ((collisionMasks[a & 31] >> (b & 31)) & 1u) != 0; }
    void SetLayersCollide(int a, int b, bool collide);

    /// Reads a "physics" object; throws ContentError naming `source` and the field at fault.
    static PhysicsSettings FromJson(const nlohmann::json& physics, const std::string& source);
    /// The "physics" object of the loaded settings, or the defaults when it is absent.
    static PhysicsSettings FromSettings();

private:
    static std::array<std::uint32_t, 32> DefaultMasks() {
        std::array<std::uint32_t, 32> m{};
        m.fill(0xffffffffu);
        return m;
    }
};

} // namespace Engine
