#pragma once

// `roach-relay check-levels`: reads every level of content/levels.json and reports, per
// level, what would spoil it in play (docs/levels.md lists the checks).

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Authoring {

struct LevelProblem {
    int level = 0;     ///< 1-based; 0 for the level list itself
    std::string where; ///< the level's name and file
    std::string what;
};

/// Checks the levels under `content` (levels.json, levels/, prefabs/, solutions/, and the
/// game scene's pads in scenes/Game.json).
std::vector<LevelProblem> CheckLevels(const std::filesystem::path& content);

/// Prints the problems and a summary; 0 when there are none, 2 otherwise.
int RunCheckLevels(const std::filesystem::path& content, std::ostream& out);

} // namespace Authoring
