#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace App {

/// What the command line asks of a run.
struct GameOptions {
    bool headless = false;
    std::optional<long long> frames;          ///< quit after this many frames
    std::string screenshot;                   ///< PNG path, empty for none
    std::optional<long long> screenshotFrame; ///< frame to take it at (1-based); default the last
    std::string scene;                        ///< scene name to start in; empty for the first of the list
    std::optional<int> level;                 ///< level number handed to the game scene
    std::string dataDir;
    std::string contentDir; ///< --content-dir; empty: found next to the program
    std::uint32_t seed = 1;
    bool verbose = false;
    std::string replay; ///< timed-input file for headless runs
    std::string plan;   ///< a level's solution as steps, played in as taps (see SolutionPlan)
    std::string record; ///< write the player's keys and taps here (replay format); fixed 1/60 s frames
    bool pads = false;  ///< sandbox: drive the hero by pads instead of the keyboard
    std::optional<bool> fullscreen; ///< --fullscreen / --windowed; unset keeps the remembered state
    std::string report;             ///< JSON summary of the run written at exit; empty for none

    /// Headless: draw every frame, not only the screenshot's (for render benchmarks).
    bool render = false;
    /// Time the systems and print the slowest at exit.
    bool profile = false;
    /// Folder of the rasterised-art cache instead of the user cache dir.
    std::string cacheDir;
};

} // namespace App
