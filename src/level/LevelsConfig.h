#pragma once

#include "level/LevelData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Gameplay::Game {

/// The ordered level list: level number n (1-based) is levels[n - 1].
struct LevelsConfig {
    std::vector<LevelData> levels;

    /// Reads the level list document (content/levels.json):
    ///
    ///     { "version": 1, "levels": [
    ///         { "name": "Kitchen 1", "template": "Level1", "cockroachCount": 2,
    ///           "disabledButtons": ["Crouch"] } ] }
    ///
    /// `json` is the text; `source` names the file in errors. Throws Engine::ContentError
    /// naming the file, the entry and the field for anything it cannot use: a missing or
    /// empty name, a name used twice (best times are saved under it), a template that is
    /// not a plain file name, a crew size below 1, an unknown pad name.
    static LevelsConfig Parse(const std::string& json, const std::string& source);
    /// The same from a parsed document.
    static LevelsConfig FromJson(const nlohmann::json& document, const std::string& source);
};

} // namespace Gameplay::Game
