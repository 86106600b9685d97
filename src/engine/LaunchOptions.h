#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

/// What the command line asked of this run, for scenes that care (bound in the
/// project-wide container as Engine::LaunchOptions).
struct LaunchOptions {
    bool headless = false;
    std::optional<int> level; ///< --level: the level number handed to the game scene
    std::uint32_t seed = 1;   ///< --seed: every random source starts from it
    bool pads = false;        ///< --pads: the sandbox hero is driven by pads, not keys
};

} // namespace Engine
