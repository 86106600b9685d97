#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Gameplay::Game::Services {

struct ProgressToolOptions {
    /// The data dir to read; Engine::Paths::DataDir() when not given.
    std::optional<std::filesystem::path> dataDir;
    /// Clear the progress instead of printing it.
    bool reset = false;
    /// Do not ask before clearing.
    bool yes = false;
    /// Levels whose best times are shown; empty: the names in content/levels.json.
    std::vector<std::string> levelNames;
};

/// `roach-relay progress`: prints the decoded progress of a data dir as JSON
/// (entries that cannot be decoded print as "unreadable"); with `reset`,
/// asks on `in` for confirmation unless `yes`, keeps a copy of the store
/// file, and clears every protected entry (the sound switches stay).
/// Returns 0 on success, 1 when the player declined, 2 on an error (on `err`).
int RunProgressTool(const ProgressToolOptions& options, std::istream& in, std::ostream& out,
                    std::ostream& err);

} // namespace Gameplay::Game::Services
