#pragma once

#include <filesystem>
#include <string>

namespace Engine {

/// Where the game reads content and keeps the player's files.
class Paths {
public:
    /// content/ of the source tree, or $ROACH_CONTENT_DIR when set.
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);

    /// The user data dir: --data-dir when given, else SDL's per-user pref path
    /// ("Varnel/RoachRelay"). Created on first use.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
    /// Makes the data dir and tries a file in it. Empty when saves can go there, else the
    /// cause ("... is not a directory", "cannot create ...: Permission denied").
    static std::string PrepareDataDir();
};

} // namespace Engine
