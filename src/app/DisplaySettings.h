#pragma once

#include <filesystem>
#include <string>

namespace App {

/// How the window looked when the player last left: kept in display.json in the data
/// dir so the next run opens where the player put it. Logical pixels of the desktop.
struct DisplaySettings {
    bool positioned = false; ///< x and y were saved; otherwise the window is centred
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // The player's settings kept beside the window (absent in older files: the defaults).
    int musicVolume = 100; ///< percent
    int soundVolume = 100; ///< percent
    int uiScale = 100;     ///< percent, 100..150
    bool reduceMotion = false;

    /// Reads `path`. A missing file gives the defaults silently; a damaged one gives the
    /// defaults, is kept aside as "*.broken-<time>", and `warning` says what was wrong.
    static DisplaySettings Load(const std::filesystem::path& path, std::string& warning);
    /// Writes atomically (temp file, fsync, rename). Returns the error, empty on success.
    std::string Save(const std::filesystem::path& path) const;

    bool operator==(const DisplaySettings&) const = default;
};

/// Window sizes below this are not kept (a window dragged to a sliver opens usable).
inline constexpr int MinWindowWidth = 320;
inline constexpr int MinWindowHeight = 180;
/// Sizes above this in a saved file are refused as damage, not obeyed.
inline constexpr int MaxWindowSide = 16384;

} // namespace App
