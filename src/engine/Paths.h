#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// Where the game reads content and keeps the player's files. One of the runtime's few
/// process-wide services (Time, Input, Log, Settings, Paths).
class Paths {
public:
    /// The content folder: --content-dir (SetContentDir), else $ROACH_CONTENT_DIR, else
    /// "content" next to the program or in the install prefix's data dir (ProgramFolder),
    /// else the source tree's (programs run from a build tree: tests, tools, benchmarks).
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);
    /// The sounds made at build time: $ROACH_AUDIO_DIR, else "audio" found like the content,
    /// else the build tree's.
    static std::filesystem::path AudioDir();

    /// The folder `name` next to the program (a build tree) or in the data dir of the
    /// prefix it is installed in (<prefix>/bin/roach-relay, <prefix>/share/roach-relay/name);
    /// empty when neither exists.
    static std::filesystem::path ProgramFolder(const std::filesystem::path& programDir,
                                               std::string_view name);

    /// The user data dir: --data-dir when given, else SDL's per-user pref path
    /// ("Varnel/RoachRelay"). Created on first use.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
    /// Makes the data dir and tries a file in it. Empty when saves can go there, else the
    /// cause ("... is not a directory", "cannot create ...: Permission denied").
    static std::string PrepareDataDir();
};

} // namespace Engine
